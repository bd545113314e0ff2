// The includes of src/: no header includes, directly or through others, a
// header that includes it back, and no chain of includes leads from one
// subsystem's files into another's and back (a header and its source file
// count as one). The platform layer and the frame are layers inside too: no
// chain leads from one of their parts to another and back. Within the
// other subsystems the parts may call each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

typedef std::map<std::string, std::set<std::string>> Graph;

// The file a line's #include "..." names, or "".
std::string QuotedInclude(const std::string& line) {
  size_t i = line.find_first_not_of(" \t");
  if (i == std::string::npos || line[i] != '#') return "";
  i = line.find_first_not_of(" \t", i + 1);
  if (i == std::string::npos || line.compare(i, 7, "include") != 0) return "";
  i = line.find_first_not_of(" \t", i + 7);
  if (i == std::string::npos || line[i] != '"') return "";
  const size_t end = line.find('"', i + 1);
  return end == std::string::npos ? "" : line.substr(i + 1, end - i - 1);
}

// Every file of src/ (paths relative to src/) and the files of src/ it includes.
Graph FileIncludes(const std::string& root) {
  Graph g;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    const std::string ext = e.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    const std::string file = std::filesystem::relative(e.path(), root).generic_string();
    g[file];
    std::ifstream in(e.path());
    std::string line;
    while (std::getline(in, line)) {
      const std::string h = QuotedInclude(line);
      if (!h.empty() && std::filesystem::exists(root + "/" + h)) g[file].insert(h);
    }
  }
  return g;
}

// "act/enemy.cpp" and "act/enemy.h" are the unit "act/enemy" of subsystem "act".
std::string UnitOf(const std::string& file) {
  return file.substr(0, file.rfind('.'));
}
std::string SubsystemOf(const std::string& node) {
  const size_t slash = node.find('/');
  return slash == std::string::npos ? "" : node.substr(0, slash);
}

Graph UnitIncludes(const Graph& files) {
  Graph g;
  for (const auto& [file, included] : files) {
    g[UnitOf(file)];
    for (const std::string& h : included)
      if (UnitOf(h) != UnitOf(file)) g[UnitOf(file)].insert(UnitOf(h));
  }
  return g;
}

// The strongly connected parts of a graph with more than one node, or with a
// node that includes itself (Tarjan).
std::vector<std::set<std::string>> Cycles(const Graph& g) {
  std::map<std::string, int> index, low;
  std::vector<std::string> stack;
  std::set<std::string> on_stack;
  std::vector<std::set<std::string>> out;
  int next = 0;
  std::function<void(const std::string&)> visit = [&](const std::string& v) {
    index[v] = low[v] = next++;
    stack.push_back(v);
    on_stack.insert(v);
    auto it = g.find(v);
    if (it != g.end())
      for (const std::string& w : it->second) {
        if (!index.count(w)) {
          visit(w);
          low[v] = std::min(low[v], low[w]);
        } else if (on_stack.count(w)) {
          low[v] = std::min(low[v], index[w]);
        }
      }
    if (low[v] != index[v]) return;
    std::set<std::string> part;
    std::string w;
    do {
      w = stack.back();
      stack.pop_back();
      on_stack.erase(w);
      part.insert(w);
    } while (w != v);
    const bool self = it != g.end() && it->second.count(v);
    if (part.size() > 1 || self) out.push_back(part);
  };
  for (const auto& node : g)
    if (!index.count(node.first)) visit(node.first);
  return out;
}

// One cycle through the part's first node, as "a -> b -> a", for the message.
std::string OneCycle(const Graph& g, const std::set<std::string>& part) {
  const std::string start = *part.begin();
  std::map<std::string, std::string> from;
  std::vector<std::string> queue = {start};
  for (size_t q = 0; q < queue.size(); ++q) {
    auto it = g.find(queue[q]);
    if (it == g.end()) continue;
    for (const std::string& w : it->second) {
      if (!part.count(w)) continue;
      if (w == start) {
        std::vector<std::string> path = {start};
        for (std::string v = queue[q]; v != start; v = from[v]) path.push_back(v);
        path.push_back(start);
        std::reverse(path.begin() + 1, path.end() - 1);
        std::string text;
        for (const std::string& v : path) text += (text.empty() ? "" : " -> ") + v;
        return text;
      }
      if (!from.count(w)) {
        from[w] = queue[q];
        queue.push_back(w);
      }
    }
  }
  return start;
}

// The subsystems whose parts are layers of their own.
const std::set<std::string> kLayered = {"platform", "frame"};

// What is wrong with the includes, one line each; empty when nothing is.
std::vector<std::string> IncludeFaults(const Graph& files) {
  std::vector<std::string> faults;
  Graph headers;
  for (const auto& [file, included] : files)
    if (file.size() > 2 && file.compare(file.size() - 2, 2, ".h") == 0) headers[file] = included;
  for (const auto& part : Cycles(headers))
    faults.push_back("headers include each other: " + OneCycle(headers, part));
  const Graph units = UnitIncludes(files);
  for (const auto& part : Cycles(units)) {
    std::set<std::string> subsystems;
    for (const std::string& u : part) subsystems.insert(SubsystemOf(u));
    if (subsystems.size() > 1)
      faults.push_back("subsystems include each other: " + OneCycle(units, part));
    else if (kLayered.count(*subsystems.begin()))
      faults.push_back("parts of " + *subsystems.begin() +
                       " include each other: " + OneCycle(units, part));
  }
  return faults;
}

TEST(SourceIncludes, NoCycleInTheGame) {
  const Graph files = FileIncludes(TESSAROON_SOURCE_DIR "/src");
  ASSERT_GT(files.size(), 40u);
  ASSERT_TRUE(files.at("frame/scene.cpp").count("act/act.h"));
  const std::vector<std::string> faults = IncludeFaults(files);
  for (const std::string& f : faults) ADD_FAILURE() << f;
}

// The check on small made-up trees: the faults it has to find and what it
// has to let pass.
TEST(SourceIncludes, CheckFindsTheFaults) {
  const struct {
    const char* what;
    Graph files;
    std::vector<std::string> faults;
  } cases[] = {
      {"a header including itself back through another",
       {{"a/x.h", {"a/y.h"}}, {"a/y.h", {"a/x.h"}}},
       {"headers include each other: a/x.h -> a/y.h -> a/x.h"}},
      {"a loop from a scene into the frame and back",
       {{"frame/loop.cpp", {"frame/loop.h", "scenes/title.h"}},
        {"frame/loop.h", {}},
        {"scenes/title.cpp", {"scenes/title.h", "frame/loop.h"}},
        {"scenes/title.h", {}}},
       {"subsystems include each other: frame/loop -> scenes/title -> frame/loop"}},
      {"the scenes ask the frame through a header of its own",
       {{"frame/loop.cpp", {"frame/loop.h", "scenes/title.h"}},
        {"frame/loop.h", {"frame/switch.h"}},
        {"frame/switch.cpp", {"frame/switch.h"}},
        {"frame/switch.h", {}},
        {"scenes/title.cpp", {"scenes/title.h", "frame/switch.h"}},
        {"scenes/title.h", {}}},
       {}},
      {"a drawing kernel including the owner of the slots back",
       {{"platform/pixels.cpp", {"platform/pixels.h", "platform/surface.h"}},
        {"platform/pixels.h", {}},
        {"platform/surface.cpp", {"platform/surface.h", "platform/pixels.h"}},
        {"platform/surface.h", {}}},
       {"parts of platform include each other: platform/pixels -> platform/surface -> "
        "platform/pixels"}},
      {"the frame's loop in a folder of its own, including the start-up back",
       {{"frame/init.cpp", {"frame/init.h", "frame/scene.h"}},
        {"frame/init.h", {}},
        {"frame/scene.cpp", {"frame/scene.h", "frame/web/loop.h"}},
        {"frame/scene.h", {}},
        {"frame/web/loop.cpp", {"frame/web/loop.h", "frame/init.h"}},
        {"frame/web/loop.h", {}}},
       {"parts of frame include each other: frame/init -> frame/scene -> frame/web/loop -> "
        "frame/init"}},
      {"parts of one subsystem calling each other",
       {{"act/a.cpp", {"act/a.h", "act/b.h"}},
        {"act/a.h", {}},
        {"act/b.cpp", {"act/b.h", "act/a.h"}},
        {"act/b.h", {}}},
       {}},
  };
  for (const auto& c : cases) EXPECT_EQ(IncludeFaults(c.files), c.faults) << c.what;
}

}  // namespace
