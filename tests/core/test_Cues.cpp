// Cue names and paths beside the executable.
#include <gtest/gtest.h>

#include <unistd.h>

#include "core/Cues.h"
#include "core/ProgramDir.h"
#include "support/RecordingCuePlayer.h"
#include "support/TempDir.h"

using namespace tavrin;
namespace fs = std::filesystem;

TEST(Cues, NamesAndPathsBesideTheExecutable)
{
    EXPECT_EQ(CueName(Cue::Start), "start.wav");
    EXPECT_EQ(CueName(Cue::Warn), "warn.wav");
    EXPECT_EQ(CueName(Cue::End), "end.wav");
    EXPECT_EQ(CuePath("/opt/tavrin", "warn.wav"), fs::path("/opt/tavrin/wave/warn.wav"));
    EXPECT_EQ(CuePath("", "warn.wav"), fs::path()) << "an unknown program folder is not the working directory";

    RecordingCuePlayer player;
    CuePlayer& seam = player;
    seam.PlayWave(CueName(Cue::End));
    seam.PlayWave(CueName(Cue::Warn));
    EXPECT_EQ(player.played, (std::vector<std::string>{"end.wav", "warn.wav"}));
}

TEST(Cues, TheProgramDirectoryIgnoresTheWorkingDirectory)
{
    const fs::path here = ProgramDir();
    const fs::path old = fs::current_path();
    TempDir elsewhere;
    fs::current_path(elsewhere.path());
    EXPECT_EQ(ProgramDir(), here);
    fs::current_path(old);
    EXPECT_TRUE(here.is_absolute());
    EXPECT_TRUE(fs::exists(here / "core_test_Cues"));
}
