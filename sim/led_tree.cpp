#include "led_tree.h"

#include <algorithm>

namespace qorlight::sim {
namespace {

// More than any value the library writes (11 characters), so a stray long content still shows.
constexpr std::size_t kContentShown = 32;

std::string_view attribute_of(std::string_view name) { return name.substr(name.rfind('/') + 1); }

std::string foreign_error(const std::string& path, const LedFile& file) {
  return path + " is " + std::string(foreign_name(file.foreign).sentence) +
         ", not the simulator's; left in place";
}

// Calls `visit` with each file's name until it returns false.
template <typename Visit>
bool for_each_led_file(Visit visit) {
  return std::all_of(led_files().begin(), led_files().end(), visit);
}

}  // namespace

std::string_view library_hazard(const LedFile& file) {
  if (file.state != LedFile::State::kForeign) {
    return {};
  }
  switch (file.foreign) {
    case LedFile::Foreign::kFifo:
      return "would wait for a reader";
    case LedFile::Foreign::kDevice:
      return "would reach a device";
    case LedFile::Foreign::kHardLinked:
      return "would change a file that has another name as well";
    case LedFile::Foreign::kThroughLink:
      return "would follow a directory link";
    case LedFile::Foreign::kDirectory:
    case LedFile::Foreign::kLink:
    case LedFile::Foreign::kSocket:
    case LedFile::Foreign::kUnreadable:
      break;
  }
  return {};
}

bool has_foreign(const LedTreeSnapshot& tree) {
  return std::any_of(tree.entries.begin(), tree.entries.end(),
                     [](const LedTreeSnapshot::Entry& entry) {
                       return entry.file.state == LedFile::State::kForeign;
                     });
}

const std::vector<std::string>& led_files() {
  static const std::vector<std::string> files = testing::led_mode_files(kSimMode);
  return files;
}

bool is_led_file(std::string_view name) {
  return std::find(led_files().begin(), led_files().end(), name) != led_files().end();
}

std::string example_led_file(const LedMode& mode) {
  return std::string(mode.leds[1]) + "/delay_on";
}

bool written_by_library(const LedMode& mode, std::string_view name) {
  return mode.column != testing::kSeparate || attribute_of(name) != "trigger";
}

bool may_write(const LedMode& mode, LibraryWrites writes, std::string_view name) {
  const std::string_view attribute = attribute_of(name);
  switch (writes) {
    case LibraryWrites::kTurnOff:
      return attribute == "brightness";
    case LibraryWrites::kSteady:
      return attribute == "brightness" || attribute == "multi_intensity" ||
             (attribute == "trigger" && written_by_library(mode, name));
    case LibraryWrites::kBlinking:
      break;
  }
  return written_by_library(mode, name);
}

std::string_view initial_content(std::string_view name) {
  return attribute_of(name) == "trigger" ? "none" : "0";
}

const LedFile& LedTreeSnapshot::file(std::string_view led, std::string_view attribute) const {
  static const LedFile kMissing;
  for (const Entry& entry : entries) {
    if (entry.name.size() == led.size() + 1 + attribute.size() &&
        std::string_view(entry.name).substr(0, led.size()) == led &&
        entry.name[led.size()] == '/' && attribute_of(entry.name) == attribute) {
      return entry.file;
    }
  }
  return kMissing;
}

bool create_tree(std::string& error) {
  for (const std::string& name : led_files()) {
    if (!testing::make_led_directories(testing::led_path(name.substr(0, name.rfind('/'))), error)) {
      return false;
    }
  }
  return for_each_led_file([&error](const std::string& name) {
    const std::string path = testing::led_path(name);
    return testing::survey_led_file(path).state != LedFile::State::kMissing ||
           testing::create_led_file(path, initial_content(name), error);
  });
}

bool reset_tree(std::string& error) {
  if (!create_tree(error) || !for_each_led_file([&error](const std::string& name) {
        const std::string path = testing::led_path(name);
        const LedFile file = testing::survey_led_file(path);
        if (file.state == LedFile::State::kForeign) {
          error = foreign_error(path, file);
          return false;
        }
        return true;
      })) {
    return false;
  }
  return for_each_led_file([&error](const std::string& name) {
    const std::string path = testing::led_path(name);
    return testing::survey_led_file(path).state == LedFile::State::kBroken
               ? testing::mend_led_file(path, initial_content(name), error)
               : testing::rewrite_led_file(path, initial_content(name), error);
  });
}

bool break_led_file(std::string_view name, std::string& error) {
  const std::string path = testing::led_path(name);
  const LedFile file = testing::survey_led_file(path);
  if (file.state == LedFile::State::kForeign) {
    error = foreign_error(path, file);
    return false;
  }
  return testing::break_led_file_at(path, error);
}

bool repair_tree(std::vector<std::string>& repaired, std::string& error) {
  repaired.clear();
  return for_each_led_file([&](const std::string& name) {
    const std::string path = testing::led_path(name);
    if (testing::survey_led_file(path).state != LedFile::State::kBroken) {
      return true;
    }
    repaired.push_back(name);
    return testing::mend_led_file(path, initial_content(name), error);
  });
}

LedTreeSnapshot read_tree() {
  LedTreeSnapshot tree;
  for (const std::string& name : led_files()) {
    tree.entries.push_back({name, testing::read_led_file(testing::led_path(name), kContentShown,
                                                         testing::DirectoryLinks::kRefused)});
  }
  return tree;
}

}  // namespace qorlight::sim
