// Test stand-in of the application's common bridge: the natives the game library exports.
package com.tolvo.mobile;

public class Common {
    static {
        // The test executable carries the natives; it announces them as a built-in library.
        System.loadLibrary("ddzplatformtest");
    }

    public static native void nativeExitApp();
    public static native void nativeMyWebViewGoBack(int which);
    public static native void nativeNetworkUpdate(int state);
    public static native void onPatchFinishedNotify(int result, String path);

    // Calls every native from a thread of the Java side's own, as a UI thread would.
    public static void fireFromThread(final String path) throws InterruptedException {
        Thread t = new Thread(() -> {
            nativeMyWebViewGoBack(0);
            nativeMyWebViewGoBack(1);
            nativeMyWebViewGoBack(2);
            nativeMyWebViewGoBack(3);
            nativeMyWebViewGoBack(4);
            nativeMyWebViewGoBack(5);
            nativeNetworkUpdate(2);
            onPatchFinishedNotify(7, path);
            nativeExitApp();
        });
        t.start();
        t.join();
    }
}
