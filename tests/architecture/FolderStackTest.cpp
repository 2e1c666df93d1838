// The source folders form a stack (cmake/VornLibraries.cmake names it): engine, the game
// folders, the session (session/, autoplay/), the front ends (desktop/, web/, android/). A
// folder includes only folders of its own layer or below, never in a cycle, and no front end
// includes another. A detail/ header is included only from the folder that holds detail/.
// Read from the includes of every source file; tests and benches may include anything.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Layers bottom to top, each a list of folders, from "engine|toolkit,rules|…".
using Stack = std::vector<std::vector<std::string>>;

Stack ParseStack(const std::string& text) {
  Stack stack;
  std::stringstream layers(text);
  for (std::string layer; std::getline(layers, layer, '|');) {
    stack.emplace_back();
    std::stringstream folders(layer);
    for (std::string folder; std::getline(folders, folder, ',');)
      if (!folder.empty()) stack.back().push_back(folder);
  }
  return stack;
}

struct Include {
  std::string file;  // relative to the root
  int line;
  std::string target;  // the included path
};

// folder -> folder it includes -> the includes that make the edge
using FolderGraph = std::map<std::string, std::map<std::string, std::vector<Include>>>;

struct Tree {
  FolderGraph graph;
  std::vector<Include> includes;  // every include of a path under a stack folder
};

Tree ReadTree(const fs::path& root, const Stack& stack) {
  std::set<std::string> folders;
  for (const auto& layer : stack) folders.insert(layer.begin(), layer.end());
  const std::regex includeLine(R"(^\s*#\s*include\s*"(([^"/]+)/[^"]*)\")");
  Tree tree;
  for (const std::string& folder : folders) {
    const fs::path dir = root / folder;
    if (!fs::is_directory(dir)) continue;
    tree.graph[folder];
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      std::ifstream in(entry.path());
      std::string text;
      for (int line = 1; std::getline(in, text); ++line) {
        std::smatch m;
        if (!std::regex_search(text, m, includeLine) || !folders.count(m[2])) continue;
        const Include include{fs::relative(entry.path(), root).generic_string(), line, m[1]};
        tree.includes.push_back(include);
        if (m[2] != folder) tree.graph[folder][m[2]].push_back(include);
      }
    }
  }
  return tree;
}

std::string Describe(const std::vector<Include>& includes) {
  std::string out;
  for (const Include& i : includes)
    out += "  " + i.file + ":" + std::to_string(i.line) + " includes " + i.target + "\n";
  return out;
}

// Includes of a folder of a higher layer, and between two front ends (the top layer).
std::vector<std::string> LayerFaults(const Tree& tree, const Stack& stack) {
  std::map<std::string, size_t> layerOf;
  for (size_t i = 0; i < stack.size(); ++i)
    for (const std::string& folder : stack[i]) layerOf[folder] = i;
  std::vector<std::string> faults;
  for (const auto& [from, edges] : tree.graph)
    for (const auto& [to, includes] : edges) {
      const size_t a = layerOf.at(from), b = layerOf.at(to);
      if (b > a)
        faults.push_back(from + "/ includes " + to + "/, a folder above it:\n" + Describe(includes));
      else if (a == b && a + 1 == stack.size())
        faults.push_back("front end " + from + "/ includes front end " + to + "/:\n" + Describe(includes));
    }
  return faults;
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

std::vector<std::string> CycleFaults(const Tree& tree) {
  std::vector<std::string> faults;
  for (const auto& entry : tree.graph) {
    const std::string& folder = entry.first;  // named: clang 14 cannot capture a structured binding
    std::set<std::string> seen{folder};
    std::vector<std::string> path{folder};
    if (!FindCycle(tree.graph, folder, folder, seen, path)) continue;
    // Each cycle once: from the first of its folders by name.
    if (std::any_of(path.begin(), path.end(), [&](const std::string& f) { return f < folder; })) continue;
    std::string cycle, detail;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
      cycle += path[i] + " -> ";
      detail += Describe(tree.graph.at(path[i]).at(path[i + 1]));
    }
    faults.push_back("folders include each other: " + cycle + path.back() + "\n" + detail);
  }
  return faults;
}

// A header under "X/detail/" is included only by files under X/.
std::vector<std::string> DetailFaults(const Tree& tree) {
  std::vector<std::string> faults;
  for (const Include& i : tree.includes) {
    const auto at = i.target.find("/detail/");
    if (at == std::string::npos) continue;
    const std::string owner = i.target.substr(0, at + 1);
    if (i.file.compare(0, owner.size(), owner) != 0)
      faults.push_back(i.file + ":" + std::to_string(i.line) + " includes " + i.target + ", private to " + owner);
  }
  return faults;
}

std::vector<std::string> AllFaults(const fs::path& root, const Stack& stack) {
  const Tree tree = ReadTree(root, stack);
  std::vector<std::string> faults = LayerFaults(tree, stack);
  for (std::string& f : CycleFaults(tree)) faults.push_back(std::move(f));
  for (std::string& f : DetailFaults(tree)) faults.push_back(std::move(f));
  return faults;
}

std::string Join(const std::vector<std::string>& faults) {
  std::string out;
  for (const std::string& f : faults) out += f + "\n";
  return out;
}

TEST(FolderStackTest, TheSourceTreeKeepsTheStack) {
  const Stack stack = ParseStack(VORN_FOLDER_STACK);
  ASSERT_EQ(stack.size(), 4u) << VORN_FOLDER_STACK;
  EXPECT_EQ(stack.front(), std::vector<std::string>{"engine"});
  const std::vector<std::string> faults = AllFaults(VORN_SOURCE_DIR, stack);
  EXPECT_TRUE(faults.empty()) << Join(faults);
}

// Small trees, each with one fault, over a stack of the same shape.
struct FaultCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;  // path, text
  std::string expected;                                    // a part of the one fault
};

class FolderStackFaultTest : public testing::TestWithParam<FaultCase> {};

TEST_P(FolderStackFaultTest, FindsTheFault) {
  const FaultCase& c = GetParam();
  const fs::path root = fs::path(testing::TempDir()) / ("folder-stack-" + std::string(c.name));
  fs::remove_all(root);
  for (const auto& [path, text] : c.files) {
    fs::create_directories((root / path).parent_path());
    std::ofstream(root / path) << text;
  }
  const Stack stack = ParseStack("engine|crowd,combat|session|desktop,web");
  const std::vector<std::string> faults = AllFaults(root, stack);
  ASSERT_EQ(faults.size(), 1u) << Join(faults);
  EXPECT_NE(faults[0].find(c.expected), std::string::npos) << faults[0];
  fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(
    StackFaults, FolderStackFaultTest,
    testing::Values(
        FaultCase{"EngineIncludesGame",
                  {{"engine/scene/World.cpp", "#include \"engine/scene/World.h\"\n#include \"crowd/Clone.h\"\n"},
                   {"engine/scene/World.h", ""},
                   {"crowd/Clone.h", "#include <vector>\n"}},
                  "engine/ includes crowd/, a folder above it:\n  engine/scene/World.cpp:2 includes crowd/Clone.h"},
        FaultCase{"GameCycle",
                  {{"crowd/Clone.h", "#include \"combat/Fortess.h\"\n"},
                   {"combat/Fortess.h", "#include \"engine/scene/World.h\"\n"},
                   {"combat/Fortess.cpp", "#include \"combat/Fortess.h\"\n#include \"crowd/Clone.h\"\n"},
                   {"engine/scene/World.h", ""}},
                  "folders include each other: combat -> crowd -> combat"},
        FaultCase{"DetailFromOutside",
                  {{"engine/physics/detail/Broadphase.h", ""},
                   {"engine/physics/Physics.cpp", "#include \"engine/physics/detail/Broadphase.h\"\n"},
                   {"engine/scene/World.cpp", "  #  include \"engine/physics/detail/Broadphase.h\"\n"}},
                  "engine/scene/World.cpp:1 includes engine/physics/detail/Broadphase.h, private to engine/physics/"},
        FaultCase{"FrontEndIncludesFrontEnd",
                  {{"web/Page.cpp", "#include \"desktop/Runner.h\"\n#include \"session/Session.h\"\n"},
                   {"desktop/Runner.h", "#include \"session/Session.h\"\n"},
                   {"session/Session.h", ""}},
                  "front end web/ includes front end desktop/"}),
    [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

}  // namespace
