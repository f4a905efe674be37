// XrmGetResource and XGetDefault: the entry that matches a full resource
// name and class best.
//
// An entry matches when its components, in order, match levels of the name
// (by the level's name, its class, or "?"), a tight binding joins adjacent
// levels, a loose one may pass over any number of levels, and its last
// component matches the last level. Among the matching entries the best is
// decided level by level from the left: a level matched by a component
// beats one passed over; a name match beats a class match, which beats "?";
// a tight binding beats a loose one.
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "display/display.h"
#include "display/resources.h"

using namespace xdisplay;

namespace {

std::vector<std::string> SplitLevels(const char* text) {
  std::vector<std::string> levels;
  std::string level;
  for (const char* p = text;; ++p) {
    if (*p == '.' || *p == '\0') {
      levels.push_back(level);
      level.clear();
      if (*p == '\0') break;
    } else {
      level += *p;
    }
  }
  return levels;
}

// What one level scores: 0 when passed over, else higher for a name than a
// class than "?", and for a tight than a loose binding.
using Scores = std::vector<int>;

int ComponentScore(const ResourceComponent& component, const std::string& name, const std::string& cls,
                   bool last) {
  int kind = 0;
  if (component.name == name) kind = 3;
  else if (component.name == cls) kind = 2;
  else if (component.name == "?" && !last) kind = 1;
  if (kind == 0) return 0;
  return 1 + (kind - 1) * 2 + (component.loose ? 0 : 1);
}

class Matcher {
 public:
  Matcher(const ResourceEntry& entry, const std::vector<std::string>& names, const std::vector<std::string>& classes)
      : entry_(entry), names_(names), classes_(classes),
        memo_((entry.components.size() + 1) * (names.size() + 1)) {}

  // The best scores of components [component, end) over levels [level, end).
  const std::optional<Scores>& Best(size_t component, size_t level) {
    Slot& slot = memo_[component * (names_.size() + 1) + level];
    if (!slot.done) {
      slot.scores = Compute(component, level);
      slot.done = true;
    }
    return slot.scores;
  }

 private:
  struct Slot {
    bool done = false;
    std::optional<Scores> scores;
  };

  std::optional<Scores> Compute(size_t component, size_t level) {
    const size_t components = entry_.components.size(), levels = names_.size();
    if (component == components) return level == levels ? std::optional<Scores>(Scores{}) : std::nullopt;
    if (level == levels) return std::nullopt;
    const ResourceComponent& c = entry_.components[component];
    std::optional<Scores> best;
    const int score = ComponentScore(c, names_[level], classes_[level], level + 1 == levels);
    if (score > 0) {
      if (const auto& rest = Best(component + 1, level + 1)) {
        Scores scores{score};
        scores.insert(scores.end(), rest->begin(), rest->end());
        best = std::move(scores);
      }
    }
    if (c.loose) {
      if (const auto& skipped = Best(component, level + 1)) {
        Scores scores{0};
        scores.insert(scores.end(), skipped->begin(), skipped->end());
        if (!best || scores > *best) best = std::move(scores);
      }
    }
    return best;
  }

  const ResourceEntry& entry_;
  const std::vector<std::string>& names_;
  const std::vector<std::string>& classes_;
  std::vector<Slot> memo_;
};

char kStringType[] = "String";

// Deeper names are refused: a lookup keeps a score for each level of each
// way an entry may match, which must stay small.
constexpr size_t kMaxLevels = 100;

}  // namespace

extern "C" Bool XrmGetResource(XrmDatabase database, const char* str_name, const char* str_class,
                               char** str_type_return, XrmValue* value_return) {
  if (str_type_return) *str_type_return = nullptr;
  if (value_return) *value_return = {0, nullptr};
  if (!database || !str_name || !str_class) return False;
  const std::vector<std::string> names = SplitLevels(str_name), classes = SplitLevels(str_class);
  if (names.size() != classes.size() || names.size() > kMaxLevels) return False;

  const ResourceEntry* found = nullptr;
  Scores bestScores;
  for (const ResourceEntry& entry : database->entries) {
    if (entry.components.size() > names.size()) continue;
    Matcher matcher(entry, names, classes);
    const auto& scores = matcher.Best(0, 0);
    if (scores && (!found || *scores > bestScores)) {
      found = &entry;
      bestScores = *scores;
    }
  }
  if (!found) return False;
  if (str_type_return) *str_type_return = kStringType;
  if (value_return) {
    value_return->size = unsigned(found->value.size() + 1);
    value_return->addr = const_cast<char*>(found->value.c_str());
  }
  return True;
}

// The option of the program named by the last part of its path, looked up
// in the display's database with the class "Program.Name".
extern "C" char* XGetDefault(Display* display, const char* program, const char* option) {
  if (!display || !program || !option) return nullptr;
  DisplayLockGuard lock;
  XrmDatabase database = display->resource_database.get();
  if (!database) return nullptr;
  const char* slash = std::strrchr(program, '/');
  const std::string name = std::string(slash ? slash + 1 : program) + "." + option;
  char* type = nullptr;
  XrmValue value;
  return XrmGetResource(database, name.c_str(), "Program.Name", &type, &value) ? value.addr : nullptr;
}
