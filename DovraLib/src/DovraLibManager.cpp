/*
 * Holds the player's settings in a static built on first use; a repeated Init overwrites the frame
 * length.
 */
#include "DovraLibManager.h"

DovraLibManager* DovraLibManager::instance() {
    static DovraLibManager manager;
    return &manager;
}

bool DovraLibManager::Init(unsigned int frame_length) {
    frame_length_ = frame_length;
    initialized_ = true;
    return true;
}
