// The analytics SDK: design events (a name and a value), level started and completed, main menu
// loaded, gameplay started, and a rewarded advert suggested. The local implementation sends nothing:
// it appends every event to a file of the data folder, one JSON line each — {"time", "name",
// "parameters"} — so a person can read what would have been sent, and records it for tests. The file
// is set aside as "<file>.previous" when it has grown past a megabyte at start.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace Engine::Analytics
{

struct Event
{
    std::string time; // UTC, "2026-12-23T07:55:12Z", from the wall clock
    std::string name; // "design", "levelStarted", "levelCompleted", "mainMenuLoaded", ...
    nlohmann::json parameters = nlohmann::json::object();
};

// The platform's text of a number: the shortest that reads back as the same float ("12.5", "0",
// "1e+20"). Event values are written so, in the file too.
std::string FloatText(float _Value);

void DesignEvent(const std::string& _EventName, float _Value);
void LevelStarted(const std::string& _Level);
void LevelCompleted();
void MainMenuLoaded();
void GameplayStarted();
// The placement type is the advert SDK's ("DEFAULT", "BOTTOM").
void RewardedAdSuggested(const std::string& _Placement, const std::string& _PlacementType);

// Where events are appended from now on; an empty path records them in memory only. A file that
// cannot be opened is logged once and the events stay in memory.
void SetFile(const std::filesystem::path& _File);

// Every event since the start (or Reset), in order.
const std::vector<Event>& Events();
// Back to no file and no events (tests).
void Reset();

} // namespace Engine::Analytics
