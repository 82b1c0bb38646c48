// Level 1's golden-suit spot played through --control: walk onto the offer, press its button, watch
// the local video to its end, and see the bonus run and end while the spot waits to offer again.
#include "app/ControlledPlayer.h"

namespace
{
nlohmann::json Bonus(const nlohmann::json& _State, const std::string& _Key)
{
    for (const nlohmann::json& bonus : _State["bonuses"])
        if (bonus["key"] == _Key)
            return bonus;
    return nullptr;
}
} // namespace

TEST(BonusEndToEndTest, AnOfferWatchedToItsEndRunsItsBonusUntilItEnds)
{
    TempDir data;
    ControlledPlayer game(data);
    game.Play();
    nlohmann::json spot = ControlledPlayer::Find(game.State(), "RVSpot_Timed", "SuitSpot");
    ASSERT_TRUE(spot.is_object());
    EXPECT_EQ(spot["available"], true);
    game.WalkTo(spot["position"][0], spot["position"][2]);
    game.Frames(20);
    EXPECT_EQ(ControlledPlayer::Find(game.State(), "RVBonus", "SuitOffer")["available"], true);

    EXPECT_EQ(game.Send("click OfferButton"), "ok");
    game.Frames(60 * 6); // the local video lasts 5 seconds
    nlohmann::json state = game.State();
    nlohmann::json suit = Bonus(state, "SuitTimed");
    EXPECT_EQ(suit["state"], "ACTIVE");
    EXPECT_GT(suit["remaining"].get<float>(), 30.f);
    spot = ControlledPlayer::Find(state, "RVSpot_Timed", "SuitSpot");
    EXPECT_EQ(spot["state"], "waiting");
    EXPECT_EQ(spot["available"], false);

    game.Frames(60 * 40);
    EXPECT_EQ(Bonus(game.State(), "SuitTimed")["state"], "AVAILABLE");
    EXPECT_EQ(game.Quit(), 0);
}
