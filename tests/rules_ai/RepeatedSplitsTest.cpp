// Leads that only a split listed again in another order finds: the play-out of the same units in a later
// order scores better, and the lead follows that play-out.
#include <gtest/gtest.h>

#include "tests/rules_ai/GoldenFormat.h"

namespace {

struct LeadCase {
    const char* position;
    const char* play;  // ids ascending
};

// Seats' knowledge as the golden decisions write it; each play differs from the one the first order of the
// units gives.
const LeadCase kLeads[] = {
    // The banker's first lead: 555TT | 3888 | 4AAA | 222 | JJJK beats 555 | 3888 | 4JJJ | KAAA | TT222 on
    // first rate, so 555 goes with TT.
    {"throw me=0 banker=0 bid=3 lead=1 seed=267211395 dealt=39,25,22,1,28,38,13,37,9,29,42,19,8,21,48,6,12 "
     "bottom=32,0,3 throws=",
     "3,8,21,29,42"},
    {"throw me=0 banker=0 bid=1 lead=1 seed=150603 dealt=38,3,30,24,1,52,20,37,4,35,40,27,41,6,51,53,18 "
     "bottom=50,8,13 throws=",
     "1,27,38,40,51"},
    {"throw me=0 banker=0 bid=1 lead=1 seed=146309 dealt=15,12,51,45,3,41,16,48,32,39,7,18,21,53,30,5,25 "
     "bottom=26,52,28 throws=0:45/2:8/1:11/0:39",
     "3,15,16,28,41"},
    // Farmers' leads in the middle of a hand.
    {"throw me=0 banker=1 bid=3 lead=1 seed=108217 dealt=11,23,32,17,42,50,9,10,37,4,35,22,48,6,45,36,29 "
     "bottom=33,30,7 throws=1:14,3,5,15,30/2:43,19,46,44,16/2:18,31/1:12,25/2:26,13/0:9,35,22,48",
     "4,11,17,37,50"},
    {"throw me=0 banker=1 bid=1 lead=1 seed=118131 dealt=45,52,19,41,28,29,1,37,5,27,20,6,15,50,11,13,36 "
     "bottom=32,23,34 "
     "throws=1:14/0:29/1:4/0:5/1:10/0:13/1:53/1:31/0:20/1:38/2:39/2:17/1:33/0:36/2:25/1:0/0:52",
     "1,15,28,41"},
};

}  // namespace

TEST(RepeatedSplits, LeadsFollowTheBetterOrder) {
    for (const LeadCase& c : kLeads) {
        golden::Position p;
        ASSERT_TRUE(golden::Parse(std::string(c.position) + " -> ?", p)) << c.position;
        EXPECT_EQ(golden::Decide(p), c.play) << c.position;
    }
}
