/*
 * Gives the tests disposable directories, whole-file reads and writes, and control of the working
 * directory. A Sandbox builds its tree in a new temporary directory and enters it as the last step
 * of construction; its destructor leaves first, then restores owner access and deletes the tree.
 * The removal and replacement helpers use error codes or return early, so a failed step there is
 * silent.
 */
#include "support/support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

std::string MakeTempDir(const char* tag) {
  std::string templ =
      (std::filesystem::temp_directory_path() / (std::string("tessaroon-") + tag + "-XXXXXX"))
          .string();
  // mkdtemp replaces the six X characters in place, so it needs the writable buffer of templ; when
  // it fails, the caller gets an empty string.
  char* made = mkdtemp(templ.data());
  return made ? std::string(made) : std::string();
}

std::string ReadWholeFile(const std::string& path) {
  std::string out;
  FILE* fp = std::fopen(path.c_str(), "rb");
  if (!fp) return out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof(buf), fp)) > 0) out.append(buf, n);
  std::fclose(fp);
  return out;
}

void RemoveTree(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

namespace fs = std::filesystem;

void RemovePath(const std::string& path) {
  std::error_code ec;
  // Owner access has to come back before remove_all, which can't list a directory its owner may
  // not read. nofollow keeps the change away from a link's target, and an error here, as for a
  // path that doesn't exist, is ignored.
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::add | fs::perm_options::nofollow,
                  ec);
  fs::remove_all(path, ec);
}

void PutFile(const std::string& path, const std::string& bytes) {
  RemovePath(path);
  FILE* fp = std::fopen(path.c_str(), "wb");
  if (!fp) return;
  std::fwrite(bytes.data(), 1, bytes.size(), fp);
  std::fclose(fp);
}

void PutDir(const std::string& path) {
  RemovePath(path);
  std::error_code ec;
  fs::create_directory(path, ec);
}

std::string AssetPath(const std::string& rel) {
  return std::string(TESSAROON_RUN_DIR) + "/" + rel;
}

namespace {

const char* const kAssetFiles[] = {
    "image/color.bmp",      "image/cg/boot01_0.bmp",  "image/cg/boot01_1.bmp",
    "sound/bgm/01.ogg",     "sound/bgm/02.ogg",       "sound/bgm/03.ogg",
    "sound/se/attack.wav",  "sound/se/bom1.wav",      "sound/se/bom2.wav",
    "sound/se/bom3.wav",    "sound/se/boss_dead.wav", "sound/se/damage.wav",
    "sound/se/defence.wav", "sound/se/hit.wav",       "sound/se/select.wav",
};

}  // namespace

Sandbox::Sandbox(bool with_save_dir, Assets assets) {
  // Headless drivers unless the environment already names others.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  dir = MakeTempDir("sandbox");
  old_cwd = fs::current_path().string();
  std::error_code ec;
  if (with_save_dir) fs::create_directory(dir + "/save", ec);
  if (assets == ASSET_DIRS) {
    if (fs::exists(AssetPath("image/cg/boot01_0.bmp")) &&
        fs::exists(AssetPath("sound/se/hit.wav"))) {
      fs::create_directory_symlink(AssetPath("image"), dir + "/image", ec);
      fs::create_directory_symlink(AssetPath("sound"), dir + "/sound", ec);
      has_assets = !ec;
    }
  } else if (assets == ASSET_FILES) {
    has_assets = true;
    for (const char* rel : kAssetFiles) {
      const fs::path to = fs::path(dir) / rel;
      fs::create_directories(to.parent_path(), ec);
      if (!fs::exists(AssetPath(rel))) {
        // A missing file clears the flag but the loop goes on, so the remaining files are still
        // linked.
        has_assets = false;
        continue;
      }
      fs::create_symlink(AssetPath(rel), to, ec);
      if (ec) has_assets = false;
    }
  }
  fs::current_path(dir);
}

Sandbox::~Sandbox() {
  std::error_code ec;
  fs::current_path(old_cwd, ec);
  // Give back any mode bits a test took away, so the tree can go.
  for (auto it =
           fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // Each directory gets its bits back before increment tries to descend into it. Links are
    // skipped because permissions follows them and would change the shared assets they point to.
    if (!it->is_symlink())
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
  RemoveTree(dir);
}

ScopedCwd::ScopedCwd(const std::string& dir) : old_(std::filesystem::current_path().string()) {
  std::filesystem::current_path(dir);
}

ScopedCwd::~ScopedCwd() {
  std::error_code ec;
  std::filesystem::current_path(old_, ec);
}
