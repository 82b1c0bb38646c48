// The browser records the web addresses it is asked to open and refuses anything else; the profiler
// writes one line per frame, keeps no more than its cap in memory, and sums the recording up.
#include "SceneFixture.h"
#include "TempDir.h"

#include "platform/core/Log.h"
#include "platform/device/Browser.h"
#include "platform/device/Profiler.h"

#include <algorithm>

using namespace Engine;

TEST(BrowserTest, OpensOnlyWebAddresses)
{
    Browser::ResetRecords();
    Log::Capture log;
    EXPECT_TRUE(Browser::OpenUrl("https://forms.example.org/airlands"));
    // An empty text, two other schemes and an address without a scheme: each is refused with one
    // warning, hence the count of 4 below, and none may show up among the requests.
    for (const char* bad : {"", "javascript:alert(1)", "file:///etc/passwd", "forms.example.org"})
        EXPECT_FALSE(Browser::OpenUrl(bad)) << bad;
    EXPECT_EQ(Browser::Requests(), std::vector<std::string>{"https://forms.example.org/airlands"});
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[Browser] Open https://forms.example.org/airlands"));
    Browser::ResetRecords();
}

TEST(ProfilerTest, WritesEveryFrameUnderItsMemoryCapAndSumsUp)
{
    TempDir dir;
    // Neither folder exists yet, so Start has to create them.
    const std::filesystem::path file = dir.Path() / "deep/folder/profile";
    ASSERT_TRUE(Profiler::Start(file, 64)); // a few lines at a time
    for (int frame = 1; frame <= 100; ++frame)
        Profiler::RecordFrame(frame, frame == 50 ? 0.1f : 0.02f, 0.f);
    // A line such as "1 20.000 0.000" takes 15 bytes with its line break, so 100 frames come to
    // roughly 1,600. More than 1000 of them must be on disk before Stop is called.
    EXPECT_GT(std::filesystem::file_size(file), 1000u) << "written out as the cap filled";
    Profiler::Stop();
    EXPECT_FALSE(Profiler::IsRecording());

    std::string text = dir.Read("deep/folder/profile");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 102) << "a header, 100 frames and the summary";
    // Frame times go in as seconds and come out as milliseconds: 0.1 becomes 100.000.
    EXPECT_NE(text.find("\n50 100.000 0.000\n"), std::string::npos);
    // 99 frames of 20 ms and one of 100 ms are 2080 ms, a mean of 20.8.
    EXPECT_NE(text.find("# frames 100, mean 20.800 ms, max 100.000 ms"), std::string::npos) << text;
    Profiler::Summary summary = Profiler::GetSummary();
    EXPECT_EQ(summary.m_Frames, 100u);
    EXPECT_NEAR(summary.m_MaxMs, 100.0, 1e-3);
    Profiler::RecordFrame(101, 1.f, 0.f); // not recording: nothing
    EXPECT_EQ(Profiler::GetSummary().m_Frames, 100u);
}

TEST(ProfilerTest, RecordsTheScenesFramesAndReportsAnUnwritableFile)
{
    TempDir dir;
    {
        Scene scene;
        // Nothing here calls RecordFrame: the scene's own RunFrame feeds the profiler.
        ASSERT_TRUE(Profiler::Start(dir.Path() / "first", 1 << 20));
        for (int i = 0; i < 5; ++i)
            scene.RunFrame(1.f / 30.f);
        // Starting again while recording must close the first file with its summary, which then
        // counts 5 frames, and begin the second from zero.
        ASSERT_TRUE(Profiler::Start(dir.Path() / "second", 1 << 20)); // the first one ends here
        scene.RunFrame(1.f / 30.f);
        Profiler::Stop();
    }
    EXPECT_NE(dir.Read("first").find("# frames 5, mean 33.333 ms"), std::string::npos) << dir.Read("first");
    EXPECT_NE(dir.Read("second").find("# frames 1,"), std::string::npos);

    // A plain file in the folder's place makes the path impossible to create, whatever the user's
    // permissions are.
    dir.Write("blocker", "a file where a folder should be");
    Log::Capture log;
    EXPECT_FALSE(Profiler::Start(dir.Path() / "blocker/profile", 1024));
    EXPECT_FALSE(Profiler::IsRecording());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[Profiler] Cannot write the profile"));
}
