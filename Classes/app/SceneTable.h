#pragma once
// The one table of scenes: a row per SceneType with its create function, its back key, whether
// it gets the ambient sound and whether the network node is carried into it, and a class test.
// Adding a screen adds its row here.

#include "shell/SceneManager.h"

namespace SceneTable {

// The table with the makers of the back-key layers and the network node's carry.
const SceneManager::Table& Get();
// Hands the table to the scene manager; the application does so at launch.
void Install();

}  // namespace SceneTable
