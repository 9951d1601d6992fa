// The coach screen's merge and strengthening rules without a window: slots, button states, the
// checks on pressing, the luck preview and how a result changes the coach list.
#pragma once

#include <string>
#include <vector>

class CCoachInfo;

namespace coach {

// Slot frames of the merge and strengthen pages, in fill order; a card sits at slot + 6.
enum SlotTag { kSlotMain = 2054, kSlotMaterial1 = 2055, kSlotMaterial2 = 2056, kSlotCardOffset = 6 };
constexpr int kMergeSlots = 3;
constexpr int kStrengSlots = 2;
// The merge-proposed bit of TriggerStatus, set locally after any merge outcome.
constexpr int kMergeTriggerBit = 2;

// The first free slot in the order main, first material, second material (of count slots); -1 when
// every slot is taken. A slot emptied by a touch is found again before any later one.
int firstFreeSlot(const std::vector<int>& takenTags, int count);

// The merge button: three coaches in the slots, all of one quality.
bool mergeEnabled(const CCoachInfo* main, const CCoachInfo* first, const CCoachInfo* second);
// "花费：N" of the main coach's JoinMedal while the button is enabled, else empty.
std::string mergeCost(const CCoachInfo* main, const CCoachInfo* first, const CCoachInfo* second);

// What pressing merge leads to, checked in this order.
enum class MergeStep {
    kShortOfMedals,  // the medal shop's question
    kConfirmRare,    // "材料教练含有稀有教练，确定合成？"
    kMergeNow,
    kConfirmStars,  // "材料教练星级高于主教练，确定合成？"
};
MergeStep checkMerge(const CCoachInfo& main, const CCoachInfo& first, const CCoachInfo& second, int medal);

// What pressing strengthen leads to, checked in this order.
enum class StrengStep {
    kMaterialInUse,        // information "指导中的教练不能当做材料教练！"
    kShortOfMedals,        // the medal shop's question
    kConfirmStrengthened,  // "材料教练含有强化教练，确定强化？"
    kConfirmRare,          // "材料教练含有稀有教练，确定强化？"
    kConfirmStars,         // "材料教练星级高于主教练，确定强化？"
    kStrengthenNow,
};
StrengStep checkStreng(const CCoachInfo& main, const CCoachInfo& material, int medal);
// The question a confirming step asks; empty for the others.
const char* questionOf(MergeStep step);
const char* questionOf(StrengStep step);

// The strengthen page's labels for a main coach (all empty and the button off without one).
struct StrengPreview {
    std::string recovery, recoveryBonus;
    std::string doubling, doublingBonus;
    std::string cost;
    bool arrows = false;
    bool enabled = false;
};
StrengPreview strengPreview(const CCoachInfo* main, bool materialChosen, int powerMaxCount);

// A merge or strengthening answer on the screen's coach list, which holds one reference on each
// coach: the old main coach (by CoachID) leaves, the result is retained and appended, the
// materials (by CoachID) leave; every coach that leaves is released. A result without a CoachID
// above 0 changes nothing (false): it is a failed answer.
bool applyResult(std::vector<CCoachInfo*>& list, int mainId, CCoachInfo* result,
                 const std::vector<int>& materialIds);

// The after-failure mark: the merge bit set locally, without telling the server, so the hall
// stops proposing a merge.
void markMergeProposed();

}  // namespace coach
