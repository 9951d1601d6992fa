// Facts about the display the game runs on.
#pragma once

namespace eng {

class Device {
public:
    // Dots per inch of the first display as SDL reports it once video is up; 160 (the phone
    // baseline density) when it cannot tell, as on the headless driver. A value set with setDPI
    // wins, so drag thresholds measured in inches are the same on every test machine.
    static int getDPI();
    // 0 returns to asking the display.
    static void setDPI(int dpi);
};

}  // namespace eng
