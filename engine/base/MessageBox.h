#pragma once
// The platform message box stand-in: returns at once, nothing waits for an answer.

#include <functional>
#include <string>

namespace engine {

void MessageBox(const char* message, const char* title);

// Replaces the default, which writes "title: message" to standard error; an empty handler
// restores it.
using MessageBoxHandler = std::function<void(const std::string& message, const std::string& title)>;
void setMessageBoxHandler(MessageBoxHandler handler);

}  // namespace engine
