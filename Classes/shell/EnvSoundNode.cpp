/*
 * Turns a one-second timer into requests for a bird sound from SoundSystem; if Node::init fails,
 * nothing is scheduled.
 */
#include "shell/EnvSoundNode.h"

#include "shell/SoundSystem.h"

EnvSoundNode* EnvSoundNode::create() {
    return engine::createDefault<EnvSoundNode>();
}

bool EnvSoundNode::init() {
    if (!Node::init()) return false;
    schedule(static_cast<engine::ScheduleSelector>(&EnvSoundNode::PlaySound), 1.0f);
    return true;
}

void EnvSoundNode::PlaySound(float) {
    SoundSystem::PlaySoundEffectBird();
}
