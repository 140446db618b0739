// Cue names and paths beside the executable.
#include <gtest/gtest.h>

#include <unistd.h>

#include "core/Cues.h"
#include "core/ProgramDir.h"
#include "support/RecordingCuePlayer.h"
#include "support/TempDir.h"

using namespace tavrin;
namespace fs = std::filesystem;

// Pins the cue file names and the wave/ folder under the program directory, then checks that names
// sent through the CuePlayer interface are recorded in call order. The second test moves the
// working directory to show that programDir() gives the same absolute folder regardless.
TEST(Cues, NamesAndPathsBesideTheExecutable)
{
    EXPECT_EQ(cueName(Cue::Start), "start.wav");
    EXPECT_EQ(cueName(Cue::Warn), "warn.wav");
    EXPECT_EQ(cueName(Cue::End), "end.wav");
    EXPECT_EQ(cuePath("/opt/tavrin", "warn.wav"), fs::path("/opt/tavrin/wave/warn.wav"));
    EXPECT_EQ(cuePath("", "warn.wav"), fs::path()) << "an unknown program folder is not the working directory";

    RecordingCuePlayer player;
    CuePlayer& seam = player;
    seam.playWave(cueName(Cue::End));
    seam.playWave(cueName(Cue::Warn));
    EXPECT_EQ(player.played, (std::vector<std::string>{"end.wav", "warn.wav"}));
}

TEST(Cues, TheProgramDirectoryIgnoresTheWorkingDirectory)
{
    const fs::path here = programDir();
    const fs::path old = fs::current_path();
    TempDir elsewhere;
    fs::current_path(elsewhere.path());
    EXPECT_EQ(programDir(), here);
    fs::current_path(old);
    EXPECT_TRUE(here.is_absolute());
    // Finding this test's own executable there shows that the folder is the running program's.
    EXPECT_TRUE(fs::exists(here / "core_test_Cues"));
}
