package org.dovrakit.lib;

/**
 * Starts the game library on the desktop without a GL surface: loads it with
 * System.loadLibrary (so the VM runs its JNI_OnLoad), calls nativeInit with the frame size and
 * steps frames of a fixed length until the engine ends or the frame count is reached.
 *
 * <p>Options: --library NAME (default "game"), --frames N (default 600, 0 = until the engine
 * ends), --size WxH (default 640x960), --dt SECONDS (default 1/64), --tap X,Y@FRAME (view
 * pixels; repeatable), --back@FRAME.
 */
public final class DesktopLauncher {
  private DesktopLauncher() {}

  private static final class Tap {
    final float x;
    final float y;
    final int frame;

    Tap(float x, float y, int frame) {
      this.x = x;
      this.y = y;
      this.frame = frame;
    }
  }

  /**
   * Loads a game library by its path, as the desktop host does after starting a VM: the library
   * then belongs to this class loader, so the natives of these classes bind to it.
   */
  public static void load(String path) {
    System.load(path);
  }

  public static void main(String[] args) {
    String library = "game";
    int frames = 600;
    int width = 640;
    int height = 960;
    float dt = 1.0f / 64.0f;
    java.util.List<Tap> taps = new java.util.ArrayList<>();
    java.util.List<Integer> backs = new java.util.ArrayList<>();
    try {
      for (int i = 0; i < args.length; ++i) {
        String a = args[i];
        if (a.equals("--library") && i + 1 < args.length) {
          library = args[++i];
        } else if (a.equals("--frames") && i + 1 < args.length) {
          frames = Integer.parseInt(args[++i]);
        } else if (a.equals("--size") && i + 1 < args.length) {
          String[] wh = args[++i].split("x");
          width = Integer.parseInt(wh[0]);
          height = Integer.parseInt(wh[1]);
        } else if (a.equals("--dt") && i + 1 < args.length) {
          dt = Float.parseFloat(args[++i]);
        } else if (a.equals("--tap") && i + 1 < args.length) {
          String[] at = args[++i].split("@");
          String[] xy = at[0].split(",");
          taps.add(new Tap(Float.parseFloat(xy[0]), Float.parseFloat(xy[1]),
              Integer.parseInt(at[1])));
        } else if (a.startsWith("--back@")) {
          backs.add(Integer.parseInt(a.substring("--back@".length())));
        } else {
          System.err.println("DesktopLauncher: unknown option " + a);
          System.exit(2);
        }
      }
    } catch (RuntimeException e) {
      System.err.println("DesktopLauncher: bad option value: " + e.getMessage());
      System.exit(2);
    }
    if (width <= 0 || height <= 0 || frames < 0 || !(dt >= 0)) {
      System.err.println("DesktopLauncher: size, frame count and dt must be positive");
      System.exit(2);
    }

    System.loadLibrary(library);
    DovrakitRenderer renderer = new DovrakitRenderer();
    renderer.nativeInit(width, height);
    int frame = 0;
    boolean running = true;
    while (running && (frames == 0 || frame < frames)) {
      for (Tap t : taps) {
        if (t.frame == frame) {
          renderer.nativeTouchesBegin(0, t.x, t.y);
          renderer.nativeTouchesEnd(0, t.x, t.y);
        }
      }
      if (backs.contains(frame)) {
        renderer.nativeKeyDown(DovrakitRenderer.KEY_BACK);
      }
      running = renderer.nativeStepFrame(dt);
      ++frame;
    }
    System.out.println("DesktopLauncher: " + frame + " frames" + (running ? "" : ", engine ended"));
  }
}
