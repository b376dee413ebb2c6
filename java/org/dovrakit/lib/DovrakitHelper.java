package org.dovrakit.lib;

import java.io.FileInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.util.ArrayList;
import java.util.List;
import java.util.Properties;

/**
 * The helper class the game's native bridge calls. On the desktop nothing is shown: every call
 * is recorded, getters answer from a properties file, and the payment channel's login and
 * purchase answer on a thread of their own through the two native result methods.
 *
 * <p>The properties file is named by the system property {@code dovrakit.helper.properties} or
 * the environment variable {@code DOVRAKIT_HELPER_PROPERTIES}. Keys: deviceInfo, imei,
 * phoneNumber, contacts, login.userId, login.password, login.ok, purchase.value,
 * purchase.orderId, purchase.ok; login.reply and purchase.reply set to "none" suppress the
 * answer; purchase.orderId "auto" issues "desk-&lt;uid&gt;-&lt;amount&gt;-&lt;n&gt;", n counting from 1 per
 * run. A missing string key answers null.
 */
public final class DovrakitHelper {
  private static final Properties properties = new Properties();
  private static final List<String> calls = new ArrayList<>();
  private static final List<Thread> resultThreads = new ArrayList<>();
  private static boolean crawlStarted;
  private static int orders;

  static {
    String path = System.getProperty("dovrakit.helper.properties");
    if (path == null || path.isEmpty()) {
      path = System.getenv("DOVRAKIT_HELPER_PROPERTIES");
    }
    if (path != null && !path.isEmpty()) {
      loadProperties(path);
    }
  }

  private DovrakitHelper() {}

  // ---- Results of the payment channel, delivered to the native side.

  public static native void nativeReturnPurchaseResult(long value, String orderId, boolean ok);

  public static native void nativeReturnLoginResult(String userId, String password, boolean ok);

  // ---- Device data.

  public static String getDeviceInfoString() {
    record("getDeviceInfoString");
    return property("deviceInfo");
  }

  public static String getImei() {
    record("getImei");
    return property("imei");
  }

  public static String getPhoneNumber() {
    record("getPhoneNumber");
    return property("phoneNumber");
  }

  // ---- Address book: on the desktop the crawl finishes as soon as it starts.

  public static void startCrawlContactsList() {
    record("startCrawlContactsList");
    synchronized (DovrakitHelper.class) {
      crawlStarted = true;
    }
  }

  public static boolean isContactsCrawlFinished() {
    record("isContactsCrawlFinished");
    synchronized (DovrakitHelper.class) {
      return crawlStarted;
    }
  }

  public static String getCrawledContactsList() {
    record("getCrawledContactsList");
    return property("contacts");
  }

  // ---- Messages.

  public static void sendSms(String number, String text) {
    record("sendSms", number, text);
  }

  public static void sendShareMessage(String first, String second, String third) {
    record("sendShareMessage", first, second, third);
  }

  // ---- Web view and browser: only http and https addresses are opened.

  public static void DisplayWebView(String url) {
    record("DisplayWebView", url, isWebAddress(url) ? "opened" : "refused");
  }

  public static void ShowWebView() {
    record("ShowWebView");
  }

  public static void HideWebView() {
    record("HideWebView");
  }

  public static void OpenWebBrowser(String url) {
    record("OpenWebBrowser", url, isWebAddress(url) ? "opened" : "refused");
  }

  // ---- Notifications.

  public static void runNotificationService(String host, int port, long uid) {
    record("runNotificationService", host, Integer.toString(port), Long.toString(uid));
  }

  public static void stopNotificationService() {
    record("stopNotificationService");
  }

  public static void runLocalNotification(int seconds, String title, String text, int id) {
    record("runLocalNotification", Integer.toString(seconds), title, text, Integer.toString(id));
  }

  public static void openImageGallery() {
    record("openImageGallery");
  }

  // ---- Payment channel.

  public static void paygateLogin() {
    record("paygateLogin");
    if ("none".equals(property("login.reply"))) {
      return;
    }
    final String userId = property("login.userId");
    final String password = property("login.password");
    final boolean ok = Boolean.parseBoolean(property("login.ok"));
    answer("login", () -> nativeReturnLoginResult(userId, password, ok));
  }

  public static void paygateUserCenter() {
    record("paygateUserCenter");
  }

  public static void paygateRecharge(long uid, int amount) {
    record("paygateRecharge", Long.toString(uid), Integer.toString(amount));
    if ("none".equals(property("purchase.reply"))) {
      return;
    }
    long value = amount;
    String text = property("purchase.value");
    if (text != null) {
      try {
        value = Long.parseLong(text.trim());
      } catch (NumberFormatException e) {
        System.err.println("DovrakitHelper: purchase.value is not a number: " + text);
      }
    }
    final long answerValue = value;
    String order = property("purchase.orderId");
    if ("auto".equals(order)) {
      synchronized (DovrakitHelper.class) {
        order = "desk-" + uid + "-" + amount + "-" + (++orders);
      }
    }
    final String orderId = order;
    final boolean ok = Boolean.parseBoolean(property("purchase.ok"));
    answer("purchase", () -> nativeReturnPurchaseResult(answerValue, orderId, ok));
  }

  // ---- Desktop and test controls.

  /** Reads answers from a properties file; false (and a message) when it cannot be read. */
  public static boolean loadProperties(String path) {
    try (InputStream in = new FileInputStream(path)) {
      synchronized (DovrakitHelper.class) {
        properties.load(in);
      }
      return true;
    } catch (IOException e) {
      System.err.println("DovrakitHelper: cannot read " + path + ": " + e.getMessage());
      return false;
    }
  }

  /** Sets one answer; a null value removes the key. */
  public static synchronized void setProperty(String key, String value) {
    if (value == null) {
      properties.remove(key);
    } else {
      properties.setProperty(key, value);
    }
  }

  /** Every call so far, as "name" or "name(arg|arg...)", null arguments as "null". */
  public static synchronized String[] recordedCalls() {
    return calls.toArray(new String[0]);
  }

  public static synchronized void clearRecordedCalls() {
    calls.clear();
  }

  /** Waits up to timeoutMillis for every result thread started so far; true if all ended. */
  public static boolean awaitResults(long timeoutMillis) throws InterruptedException {
    final long deadline = System.currentTimeMillis() + timeoutMillis;
    List<Thread> threads;
    synchronized (DovrakitHelper.class) {
      threads = new ArrayList<>(resultThreads);
    }
    for (Thread t : threads) {
      long left = deadline - System.currentTimeMillis();
      if (left > 0) {
        t.join(left);
      }
      if (t.isAlive()) {
        return false;
      }
    }
    synchronized (DovrakitHelper.class) {
      resultThreads.removeAll(threads);
    }
    return true;
  }

  private static synchronized String property(String key) {
    return properties.getProperty(key);
  }

  private static synchronized void record(String name, String... args) {
    if (args.length == 0) {
      calls.add(name);
      return;
    }
    StringBuilder sb = new StringBuilder(name).append('(');
    for (int i = 0; i < args.length; ++i) {
      if (i > 0) {
        sb.append('|');
      }
      sb.append(args[i]);
    }
    calls.add(sb.append(')').toString());
  }

  private static boolean isWebAddress(String url) {
    if (url == null) {
      return false;
    }
    String lower = url.trim().toLowerCase(java.util.Locale.ROOT);
    return lower.startsWith("http://") || lower.startsWith("https://");
  }

  private static void answer(String kind, Runnable call) {
    Thread t =
        new Thread(
            () -> {
              try {
                call.run();
              } catch (UnsatisfiedLinkError e) {
                System.err.println("DovrakitHelper: no native " + kind + " result handler");
              }
            },
            "DovrakitHelper-" + kind);
    synchronized (DovrakitHelper.class) {
      resultThreads.add(t);
    }
    t.start();
  }
}
