#pragma once
// The desktop host's view of a game library (C linkage, so a host program can load any library
// built on the engine with dlopen): the library exports zoltHostInterface(), which returns this
// table. Touch coordinates are frame pixels with the origin at the top left.
#ifdef __cplusplus
extern "C" {
#endif

#define ZOLT_HOST_INTERFACE_VERSION 2

enum ZoltTouchPhase { ZOLT_TOUCH_BEGAN = 0, ZOLT_TOUCH_MOVED, ZOLT_TOUCH_ENDED, ZOLT_TOUCH_CANCELLED };
enum ZoltHostKey { ZOLT_KEY_BACK = 0, ZOLT_KEY_MENU = 1 };
enum ZoltDriverStatus { ZOLT_DRIVER_RUNNING = 0, ZOLT_DRIVER_PASSED = 1, ZOLT_DRIVER_FAILED = 2 };

typedef struct ZoltHostInterface {
    int version;
    // Sets the GL view's frame size and attaches an offscreen EGL context of that size.
    int (*createHeadlessContext)(int width, int height);
    // Opens an SDL2 window of that size with an ES 2.0 context and attaches it.
    int (*createWindow)(const char* title, int width, int height);
    // Loses the context (the game's next native initialisation call rebuilds GL state).
    void (*destroyContext)(void);
    // One frame of exactly dt seconds / of the time measured since the last frame. Both return
    // 0 once the engine has ended and shut down.
    int (*stepFrame)(float dt);
    int (*renderFrame)(void);
    void (*swapBuffers)(void);
    int (*saveScreenshot)(const char* path);
    void (*touch)(int phase, int id, float x, float y);
    void (*key)(int key);
    void (*insertText)(const char* utf8);
    void (*deleteBackward)(void);
    void (*enterBackground)(void);
    void (*enterForeground)(void);
    // The director's frame interval in seconds (the host's pacing).
    double (*animationInterval)(void);
    // Asks the engine to end (window closed); the next frame shuts it down.
    void (*end)(void);
    // True (1) while a text field is attached to the keyboard.
    int (*isKeyboardShown)(void);
    // The automation hook. Starts the driver the library registered with the argument ("" or
    // the text after --autoplay=) and the output folder: 1 when started, else 0 and *error says
    // why (valid until the next call).
    int (*startDriver)(const char* argument, const char* output, const char** error);
    // Runs the started driver once, before a frame: a ZoltDriverStatus, and *message its text
    // (valid until the next call).
    int (*driveFrame)(const char** message);
} ZoltHostInterface;

const ZoltHostInterface* zoltHostInterface(void);
typedef const ZoltHostInterface* (*ZoltHostInterfaceFunction)(void);

#ifdef __cplusplus
}
#endif
