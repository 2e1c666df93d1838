// The source folders form a stack: the engine knows no game folder, and no two game folders
// include each other, directly or through others. Read from the includes of every source file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSourceRoot = VORN_SOURCE_DIR;

// Every top-level folder that holds code; tests and benches may include anything.
const std::vector<std::string> kCodeFolders = {"engine",   "rules",    "touch",  "toolkit", "player",  "level",
                                               "controls", "crowd",    "combat", "effects", "scenery", "session",
                                               "desktop",  "autoplay", "web",    "android"};

struct Include {
  std::string file;
  int line;
  std::string target;  // the included path
};

// folder -> folder it includes -> the includes that make the edge
using FolderGraph = std::map<std::string, std::map<std::string, std::vector<Include>>>;

FolderGraph ReadGraph() {
  const std::set<std::string> folders(kCodeFolders.begin(), kCodeFolders.end());
  const std::regex includeLine(R"(^\s*#\s*include\s*"([^"/]+)/([^"]*)\")");
  FolderGraph graph;
  for (const std::string& folder : kCodeFolders) {
    const fs::path dir = kSourceRoot / folder;
    if (!fs::is_directory(dir)) continue;
    graph[folder];
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      std::ifstream in(entry.path());
      std::string text;
      for (int line = 1; std::getline(in, text); ++line) {
        std::smatch m;
        if (!std::regex_search(text, m, includeLine)) continue;
        const std::string to = m[1];
        if (to == folder || !folders.count(to)) continue;
        graph[folder][to].push_back(
            {fs::relative(entry.path(), kSourceRoot).string(), line, m[1].str() + "/" + m[2].str()});
      }
    }
  }
  return graph;
}

std::string Describe(const std::vector<Include>& includes) {
  std::string out;
  for (const Include& i : includes)
    out += "  " + i.file + ":" + std::to_string(i.line) + " includes " + i.target + "\n";
  return out;
}

// Depth-first search for a path back to `start`; returns the folders along it.
bool FindCycle(const FolderGraph& graph, const std::string& start, const std::string& at, std::set<std::string>& seen,
               std::vector<std::string>& path) {
  auto it = graph.find(at);
  if (it == graph.end()) return false;
  for (const auto& [to, includes] : it->second) {
    if (to == start) {
      path.push_back(to);
      return true;
    }
    if (!seen.insert(to).second) continue;
    path.push_back(to);
    if (FindCycle(graph, start, to, seen, path)) return true;
    path.pop_back();
  }
  return false;
}

TEST(FolderStackTest, EngineIncludesNoGameFolder) {
  const FolderGraph graph = ReadGraph();
  for (const auto& [to, includes] : graph.at("engine"))
    ADD_FAILURE() << "engine/ includes " << to << "/:\n" << Describe(includes);
}

TEST(FolderStackTest, NoCycleBetweenFolders) {
  const FolderGraph graph = ReadGraph();
  for (const auto& [folder, edges] : graph) {
    std::set<std::string> seen{folder};
    std::vector<std::string> path{folder};
    if (!FindCycle(graph, folder, folder, seen, path)) continue;
    std::string cycle, detail;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
      cycle += path[i] + " -> ";
      detail += Describe(graph.at(path[i]).at(path[i + 1]));
    }
    ADD_FAILURE() << "folders include each other: " << cycle << path.back() << "\n" << detail;
  }
}

}  // namespace
