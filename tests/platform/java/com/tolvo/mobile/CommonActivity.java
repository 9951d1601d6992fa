// Test stand-in of the application's activity: static methods that answer and record each call.
package com.tolvo.mobile;

import java.util.ArrayList;
import java.util.List;

public class CommonActivity {
    private static final List<String> calls = new ArrayList<>();

    private static synchronized void record(String call) {
        calls.add(call);
    }

    // Every call so far, one per line, and forgets them.
    public static synchronized String takeCalls() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    public static void exitTip(int fromBackKey) { record("exitTip " + fromBackKey); }
    public static String getDeviceId() { return "dev\u4e2d\ud83d\ude00"; }
    public static String getImei() { return "860000000000001"; }
    public static String getImsi() { return "460001234567890"; }
    public static String getSimSerialNumber() { return "89860000000000000001"; }
    public static String getSystemId() { return "0123456789abcdef0123456789abcdef01234567"; }
    public static String getMacAddess() { return "00:11:22:33:44:55"; }
    public static String getLine1Number() { return "13800000000"; }
    public static String getClientChannelId() { return "200002"; }
    // getAppClientId, getImeiQK, getPowerPercent, ifUpdate and getAvailableExternalMemorySize are
    // left out on purpose: the bridge must fall back for them.
    public static int getIsSimCardSupported() { return 1; }
    public static int getBuildNo() { return 37; }
    public static int getUMENG_ID() { return 1009; }
    public static String getUMENG_CHANNEL() { return "test-channel"; }
    public static String getUMENG_APPKEY() { return "test-key"; }
    public static String getCommonFilePath() { return "/sdcard/ddz/"; }
    public static String getCommonUslPath() { return "/sdcard/ddz/qk.usl"; }
    public static String getSystemIdQK() { return "qk-system"; }
    public static boolean isNetworkConnected() { return true; }
    public static int getNetWorkSignal() { return 3; }
    public static void showWebView(String url, int x, int y, int w, int h, int kind) {
        record("showWebView " + url + " " + x + " " + y + " " + w + " " + h + " " + kind);
    }
    public static void hideWebView() { record("hideWebView"); }
    public static void openAppOrUrl(String url, int mode, int a, int b) {
        record("openAppOrUrl " + url + " " + mode + " " + a + " " + b);
    }
    public static void updateApk(String path, int kind) { record("updateApk " + path + " " + kind); }
    public static String getVersionName() { return "1.2.3"; }
    // Reports how the text arrived: its UTF-16 length and its code points.
    public static void callHelp(String phone) {
        StringBuilder points = new StringBuilder();
        phone.codePoints().forEach(cp -> points.append(Integer.toHexString(cp)).append(' '));
        record("callHelp " + phone.length() + " " + points.toString().trim());
    }
    public static String getCurrentPackageName() { return "com.tolvo.mobile"; }
    public static boolean onCopyOldPackage(String path) {
        record("onCopyOldPackage " + path);
        return true;
    }
    public static void patch(String oldApk, String newApk, String patchFile) {
        record("patch " + oldApk + " " + newApk + " " + patchFile);
    }
    public static boolean initallApk(String path) {
        record("initallApk " + path);
        return false;
    }
    public static boolean rename(String from, String to) {
        record("rename " + from + " " + to);
        return true;
    }
    // A method whose signature differs from the bridge's: the lookup must not find it.
    public static long getBuildNo(int unused) { return 1; }
}
