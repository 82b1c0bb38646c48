// Level 1's stranded worker played through --control: grow the vein spot's bubble over it, repair its
// house, and see it harvest and deliver into the house's tray.
#include "app/ControlledPlayer.h"

namespace
{
// Stands in the open need of _Owner until it is paid; returns the state after.
nlohmann::json PayAt(ControlledPlayer& _Game, const std::string& _Owner)
{
    const nlohmann::json need = ControlledPlayer::NeedOf(_Game.State(), _Owner);
    EXPECT_TRUE(need.is_object()) << _Owner;
    if (!need.is_object())
        return nullptr;
    _Game.WalkTo(need["position"][0], need["position"][2]);
    _Game.Frames(240);
    return _Game.State();
}
} // namespace

TEST(WorkerEndToEndTest, ARescuedWorkerWalksHomeAndDeliversOnceItsHouseIsRepaired)
{
    TempDir data;
    ControlledPlayer game(data);
    game.Play();
    nlohmann::json state = game.State();
    nlohmann::json worker = ControlledPlayer::Find(state, "Revivable_Worker", "Worker");
    ASSERT_TRUE(worker.is_object());
    EXPECT_EQ(worker["state"], "NEED_HELP");
    EXPECT_EQ(worker["saved"], false);

    game.GrindDown("RockNear");
    ASSERT_GE(game.PickUp("Stone", 4), 4);
    state = PayAt(game, "VeinSpot");
    worker = ControlledPlayer::Find(state, "Revivable_Worker", "Worker");
    EXPECT_EQ(worker["saved"], true) << "the vein spot's bubble reaches the worker";
    // It cheers, then walks home to the tray and waits there.
    for (int i = 0; i < 10 && worker["state"] != "WAITING_REPAIRED"; ++i)
    {
        game.Frames(60);
        state = game.State();
        worker = ControlledPlayer::Find(state, "Revivable_Worker", "Worker");
    }
    EXPECT_EQ(worker["state"], "WAITING_REPAIRED") << worker.dump();
    const nlohmann::json home = ControlledPlayer::Find(state, "CurrencyZone_Pickable", "Tray")["position"];
    EXPECT_LT(std::hypot(worker["position"][0].get<float>() - home[0].get<float>(),
                         worker["position"][2].get<float>() - home[2].get<float>()),
              1.f);
    nlohmann::json house = ControlledPlayer::Find(state, "Revivable_WorkerHouse", "WorkerHouse");
    EXPECT_EQ(house["revived"], true);
    EXPECT_EQ(house["repaired"], false);

    state = PayAt(game, "WorkerHouse");
    EXPECT_EQ(ControlledPlayer::Find(state, "Revivable_WorkerHouse", "WorkerHouse")["repaired"], true);

    // Walk to the rock, four seconds of harvest, walk back, one second of flight into the tray.
    for (int i = 0; i < 20 && ControlledPlayer::Find(state, "Revivable_WorkerHouse")["pieces"] == 0; ++i)
    {
        game.Frames(60);
        state = game.State();
    }
    house = ControlledPlayer::Find(state, "Revivable_WorkerHouse", "WorkerHouse");
    EXPECT_EQ(house["pieces"], 1) << house.dump();
    const nlohmann::json tray = ControlledPlayer::Find(state, "CurrencyZone_Pickable", "Tray");
    EXPECT_EQ(tray["pieces"], 1);
    EXPECT_NE(ControlledPlayer::Find(state, "Revivable_Worker")["state"], "WAITING_REPAIRED");
    EXPECT_EQ(game.Quit(), 0);
}
