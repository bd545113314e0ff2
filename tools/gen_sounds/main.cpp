// Writes the game's sounds under <run_dir>/sound: nine effects in se/ and
// three pieces of music in bgm/, the same bytes on every run.
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "gen_sounds/effects.h"
#include "gen_sounds/music.h"

// One piece of music from score to file; result and message for the caller.
struct SongJob {
  const SongDef* song;
  std::string path;
  std::string error;
  int result;
};

// Renders and encodes one piece (runs on its own thread).
static void RunSongJob(SongJob* job) {
  std::vector<float> left, right;
  job->result = RenderSong(*job->song, &left, &right, &job->error);
  if (job->result != 0) return;
  job->result = WriteOggVorbis(job->path, left, right);
  if (job->result != 0) job->error = "cannot write " + job->path;
}

// Makes a directory; an existing one is fine.
static int MakeDir(const std::string& path) {
  if (mkdir(path.c_str(), 0755) == 0) return 0;
  struct stat st;
  return (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) ? 0 : -1;
}

// gen_sounds <run_dir>: writes <run_dir>/sound/se/*.wav and <run_dir>/sound/bgm/*.ogg.
int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: gen_sounds <run_dir>\n");
    return 2;
  }
  std::string root = argv[1];
  std::string sound = root + "/sound";
  if (MakeDir(root) != 0 || MakeDir(sound) != 0 || MakeDir(sound + "/se") != 0 ||
      MakeDir(sound + "/bgm") != 0) {
    fprintf(stderr, "gen_sounds: cannot make %s\n", sound.c_str());
    return 1;
  }
  // The pieces are independent: each renders and encodes on its own thread
  // while the effects are made here.
  std::vector<SongJob> jobs(g_SongCount);
  std::vector<std::thread> threads;
  for (int i = 0; i < g_SongCount; ++i) {
    jobs[i] = {&g_SongDefs[i], sound + "/bgm/" + g_SongDefs[i].file, std::string(), -1};
    threads.emplace_back(RunSongJob, &jobs[i]);
  }
  int status = 0;
  if (WriteEffects(sound + "/se") != 0) {
    fprintf(stderr, "gen_sounds: cannot write effects\n");
    status = 1;
  }
  for (std::thread& t : threads) t.join();
  for (const SongJob& job : jobs) {
    if (job.result != 0) {
      fprintf(stderr, "gen_sounds: %s: %s\n", job.song->file, job.error.c_str());
      status = 1;
    }
  }
  return status;
}
