package org.dovrakit.lib;

/**
 * The renderer's native side. nativeInit is the game's (called whenever the GL surface is
 * created); the others are the engine's: one frame, touches in view pixels (origin top left),
 * keys, pause, resume and text input.
 */
public class DovrakitRenderer {
  /** Key codes understood by nativeKeyDown. */
  public static final int KEY_BACK = 4;

  public static final int KEY_MENU = 82;

  public native void nativeInit(int width, int height);

  /** Runs one frame with the measured time since the last; false once the engine has ended. */
  public native boolean nativeRender();

  /** Runs one frame of exactly dt seconds; false once the engine has ended. */
  public native boolean nativeStepFrame(float dt);

  public native void nativeTouchesBegin(int id, float x, float y);

  public native void nativeTouchesMove(int id, float x, float y);

  public native void nativeTouchesEnd(int id, float x, float y);

  public native void nativeTouchesCancel(int id, float x, float y);

  /** True if the key was one the engine handles (back or menu). */
  public native boolean nativeKeyDown(int keyCode);

  public native void nativeOnPause();

  public native void nativeOnResume();

  public native void nativeInsertText(String text);

  public native void nativeDeleteBackward();
}
