// The about dialog.
#include "game/lobby/AboutInfoLayer.h"

#include <string>

#include "engine/text/LabelTTF.h"
#include "game/config/GameConfig.h"
#include "game/platform/JniUtils.h"
#include "game/ui/widgets/VisibleRect.h"

// Builds the about dialog once from a small table of title and value pairs, taken from the
// configuration and the platform's version name, and lays them out from top to bottom.
const eng::Color3B AboutInfoLayer::kTextColour(85, 50, 35);

AboutInfoLayer* AboutInfoLayer::create() {
    auto* layer = new AboutInfoLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool AboutInfoLayer::init() {
    if (!CDlgBaseDialog::init(2, false, nullptr)) return false;
    const cfg::GameConfig& config = cfg::GameConfig::shared();
    // The product texts are deployment settings; rows 1 and 2 share their title as the product has it.
    struct {
        const char* title;
        std::string value;
        bool wrapped;
    } const rows[] = {
        {"中文名称：", config.get("about.game_name"), false},
        {"中文名称：", config.get("about.maker_name"), false},
        {"客服电话：", config.get("about.service_phone"), false},
        {"负责声明：", config.get("about.disclaimer"), true},
        {"版本号：", JniUtils_getVersionName(), false},
    };
    // The row cursor marks the left edge and middle line of a title. Measured from the screen's
    // centre, the rows stand at heights 140, 90, 40, -10 and -120, the last gap being wider
    // because it follows the wrapped disclaimer.
    eng::Point at = VisibleRect::center() + eng::Point(-363, 140);
    for (const auto& row : rows) {
        eng::LabelTTF* title = eng::LabelTTF::create(row.title, "Arial", 30);
        title->setAnchorPoint(eng::Point(0, 0.5f));
        title->setColor(kTextColour);
        title->setPosition(at);
        addChild(title);
        eng::LabelTTF* value =
            row.wrapped ? eng::LabelTTF::create(row.value, "Arial", 28, eng::Size(576, 320),
                                                eng::TextHAlignment::Left, eng::TextVAlignment::Top)
                        : eng::LabelTTF::create(row.value, "Arial", 28);
        // A wrapped value hangs from its top edge, so its text grows downwards from the title's
        // line; a single line is centred on that line instead.
        value->setAnchorPoint(row.wrapped ? eng::Point(0, 1) : eng::Point(0, 0.5f));
        value->setColor(kTextColour);
        // Values start 156 to the right of their titles. The extra 18 upwards makes up for the top
        // anchor and brings the first wrapped line level with the title.
        value->setPosition(at + (row.wrapped ? eng::Point(156, 18) : eng::Point(156, 0)));
        addChild(value);
        at = at + eng::Point(0, row.wrapped ? -110 : -50);
    }
    return true;
}
