// The coach screen's merge and strengthening rules.
#include "game/lobby/coach/CoachRules.h"

#include <algorithm>
#include <cstdio>

#include "game/session/CCoachInfo.h"
#include "game/session/UserManage.h"

namespace coach {
namespace {

// The suffix is passed even when the pattern has only "%d"; printf functions ignore surplus
// arguments. A percent sign travels as suffix text, so "%d%s" with 12 and "%" gives "12%".
// Patterns must take one int and at most one string, and the result is cut at 63 bytes.
std::string format(const char* pattern, int value, const char* suffix = "") {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value, suffix);
    return text;
}

std::string costOf(int medals) {
    return format("花费：%d", medals);
}

}  // namespace

// With 2054 and 2056 taken and a count of 3, the answer is 2055. A count of 0 gives -1.
int firstFreeSlot(const std::vector<int>& takenTags, int count) {
    for (int tag = kSlotMain; tag < kSlotMain + count; ++tag)
        if (std::find(takenTags.begin(), takenTags.end(), tag) == takenTags.end()) return tag;
    return -1;
}

bool mergeEnabled(const CCoachInfo* main, const CCoachInfo* first, const CCoachInfo* second) {
    // The null checks come first, so Quality is read only once all three slots are filled.
    return main && first && second && main->Quality == first->Quality && main->Quality == second->Quality;
}

std::string mergeCost(const CCoachInfo* main, const CCoachInfo* first, const CCoachInfo* second) {
    return mergeEnabled(main, first, second) ? costOf(main->JoinMedal) : std::string();
}

// The first match decides, so one press asks at most one question: a rare material with more stars
// than the main coach asks about rarity only. Medals equal to the price are enough. Each
// material's stars are compared separately, not summed: main 6 with materials 6 and 7 asks about
// stars.
MergeStep checkMerge(const CCoachInfo& main, const CCoachInfo& first, const CCoachInfo& second, int medal) {
    if (medal < main.JoinMedal) return MergeStep::kShortOfMedals;
    if (first.Rare == 2 || second.Rare == 2) return MergeStep::kConfirmRare;
    if (first.TotalLearnStar <= main.TotalLearnStar && second.TotalLearnStar <= main.TotalLearnStar)
        return MergeStep::kMergeNow;
    return MergeStep::kConfirmStars;
}

// A material in use is refused before the medals are looked at. Of the three confirmations only
// the first that applies is asked, so a strengthened rare material asks about the strengthening
// alone.
StrengStep checkStreng(const CCoachInfo& main, const CCoachInfo& material, int medal) {
    if (material.GameFlag != 0) return StrengStep::kMaterialInUse;
    if (medal < main.PowerMedal) return StrengStep::kShortOfMedals;
    if (material.PowerCount >= 1) return StrengStep::kConfirmStrengthened;
    if (material.Rare == 2) return StrengStep::kConfirmRare;
    if (material.TotalLearnStar > main.TotalLearnStar) return StrengStep::kConfirmStars;
    return StrengStep::kStrengthenNow;
}

const char* questionOf(MergeStep step) {
    switch (step) {
        case MergeStep::kConfirmRare:
            return "材料教练含有稀有教练，确定合成？";
        case MergeStep::kConfirmStars:
            return "材料教练星级高于主教练，确定合成？";
        default:
            return "";
    }
}

const char* questionOf(StrengStep step) {
    switch (step) {
        case StrengStep::kConfirmStrengthened:
            return "材料教练含有强化教练，确定强化？";
        case StrengStep::kConfirmRare:
            return "材料教练含有稀有教练，确定强化？";
        case StrengStep::kConfirmStars:
            return "材料教练星级高于主教练，确定强化？";
        default:
            return "";
    }
}

// The main figure is base plus quality, and the strengthening bonus stays a separate label: base
// 10, quality 5 and power 3 show "15" and "+3".
StrengPreview strengPreview(const CCoachInfo* main, bool materialChosen, int powerMaxCount) {
    StrengPreview view;
    if (!main) return view;
    view.recovery = format("%d", main->BaseRpRecover + main->QualityRpRecover);
    view.doubling = format("%d%s", main->BaseRpDouble + main->QualityRpDouble, "%");
    const bool atLimit = main->PowerCount >= powerMaxCount;
    // Below the limit a bonus under 1 is left blank; at the limit it is shown even as "+0", marked
    // full, and the arrows stay off.
    if (!atLimit) {
        view.arrows = true;
        if (main->PowerRpRecover >= 1) view.recoveryBonus = format("+%d", main->PowerRpRecover);
        if (main->PowerRpDouble >= 1) view.doublingBonus = format("+%d%s", main->PowerRpDouble, "%");
    } else {
        view.recoveryBonus = format("+%d(满)", main->PowerRpRecover);
        view.doublingBonus = format("+%d%s(满)", main->PowerRpDouble, "%");
    }
    view.cost = costOf(main->PowerMedal);
    // Medals don't affect the button; checkStreng compares them when it is pressed.
    view.enabled = materialChosen && !atLimit;
    return view;
}

bool applyResult(std::vector<CCoachInfo*>& list, int mainId, CCoachInfo* result,
                 const std::vector<int>& materialIds) {
    if (!result || result->CoachID <= 0) return false;
    // Retained first: the result may be the record it replaces.
    result->retain();
    // Releasing inside the predicate works because remove_if calls it exactly once per element. It
    // gives up the list's own reference, while the retain above becomes the reference of the
    // appended entry.
    auto leaves = [&](CCoachInfo* coach) {
        if (coach->CoachID != mainId &&
            std::find(materialIds.begin(), materialIds.end(), coach->CoachID) == materialIds.end())
            return false;
        coach->release();
        return true;
    };
    list.erase(std::remove_if(list.begin(), list.end(), leaves), list.end());
    // The result goes to the end whatever its rank, so a sorted list needs sorting again.
    list.push_back(result);
    return true;
}

void markMergeProposed() {
    UserManage::instance()->updateTriggerStatus(kMergeTriggerBit, false);
}

}  // namespace coach
