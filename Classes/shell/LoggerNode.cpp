/*
 * Ties the log upload to a scene's life: init sets a repeating timer whose handler calls the
 * shared Logger.
 */
#include "shell/LoggerNode.h"

#include "shell/Logger.h"

LoggerNode* LoggerNode::create() {
    return engine::createDefault<LoggerNode>();
}

bool LoggerNode::init() {
    if (!engine::Node::init()) return false;
    schedule(static_cast<engine::ScheduleSelector>(&LoggerNode::TrySendServer), kUploadInterval);
    return true;
}

void LoggerNode::TrySendServer(float) {
    Logger::instance()->SendAllLogToServer();
}
