// Default pieces of the scene base.
#include "game/ui/SceneExtras.h"

#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"

namespace ui {
namespace {

// Chat markup without its colour tags, as one plain line.
std::string plainOf(const std::string& markup) {
    static const std::string open = "<font color='#";
    static const std::string close = "</font>";
    std::string out;
    std::size_t i = 0;
    while (i < markup.size()) {
        if (markup.compare(i, open.size(), open) == 0) {
            std::size_t end = markup.find("'>", i + open.size());
            if (end != std::string::npos) {
                i = end + 2;
                continue;
            }
        }
        if (markup.compare(i, close.size(), close) == 0) {
            i += close.size();
            continue;
        }
        out += markup[i++];
    }
    return out;
}

SceneExtras defaults() {
    SceneExtras e;
    e.upgradeLayer = [](int, int) -> CTopLayer* { return nullptr; };
    e.worthTitleLayer = [](int) -> CTopLayer* { return nullptr; };
    e.taskLayer = []() -> CTopLayer* { return nullptr; };
    e.updateTaskLayer = [](eng::Node*) {};
    e.chatText = [](const std::string& markup) -> eng::Node* {
        return eng::LabelTTF::create(plainOf(markup), "Arial", 30);
    };
    e.coachAvatar = [](int avatar, int, int) -> eng::Node* {
        return eng::Sprite::createWithSpriteFrameNameOrEmpty("coach_" + std::to_string(avatar) + "_head.png");
    };
    e.cardDrop = [](eng::Node*, const char*) { return std::shared_ptr<void>(); };
    return e;
}

class LineBuilder : public TextLine {
public:
    explicit LineBuilder(eng::Node* root) : root_(root) {}
    void text(const std::string& utf8, const eng::Color3B& colour) override {
        eng::LabelTTF* label = eng::LabelTTF::create(utf8, "Arial", 26);
        if (!label) return;
        label->setColor(colour);
        place(label, 0);
    }
    void node(eng::Node* n, float lift) override {
        if (n) place(n, lift);
    }
    float width() const { return x_; }
    float height() const { return h_; }

private:
    void place(eng::Node* n, float lift) {
        n->setAnchorPoint(eng::Point(0, 0.5f));
        n->setPosition(x_, lift);
        root_->addChild(n);
        x_ += n->getContentSize().width * n->getScaleX();
        float h = n->getContentSize().height * n->getScaleY();
        if (h > h_) h_ = h;
    }
    eng::Node* root_;
    float x_ = 0, h_ = 0;
};

}  // namespace

SceneExtras& sceneExtras() {
    static SceneExtras extras = defaults();
    return extras;
}

void resetSceneExtras() {
    sceneExtras() = defaults();
}

eng::Node* makeTextLine(const std::function<void(TextLine&)>& fill) {
    eng::Node* root = eng::Node::create();
    LineBuilder line(root);
    fill(line);
    // Children sit on the line's middle; the root's box spans them so it can be centred.
    for (eng::Node* child : root->getChildren())
        child->setPositionY(child->getPositionY() + line.height() / 2);
    root->setContentSize(eng::Size(line.width(), line.height()));
    return root;
}

}  // namespace ui
