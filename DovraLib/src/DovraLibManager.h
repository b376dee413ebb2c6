#pragma once
// The SWF player's entry for the game: one instance, initialised once at start-up with the
// animation frame length. This form only records the frame length; the engine-side player
// (shaders, caches) replaces it.

class DovraLibManager {
public:
    static DovraLibManager* instance();

    // Records the frame length in milliseconds; true.
    bool Init(unsigned int frame_length);
    bool is_initialized() const { return initialized_; }
    unsigned int frame_length() const { return frame_length_; }

private:
    DovraLibManager() = default;
    bool initialized_ = false;
    unsigned int frame_length_ = 0;
};
