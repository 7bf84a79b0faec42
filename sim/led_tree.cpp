#include "led_tree.h"

#include <filesystem>
#include <fstream>

namespace qorlight::sim {
namespace fs = std::filesystem;
namespace {

// More than any value the library writes (11 characters), so a stray long content still shows.
constexpr std::streamsize kContentShown = 32;

fs::path path_of(std::string_view channel, std::string_view attribute) {
  return fs::path(kLedDirectory) / channel / attribute;
}

bool write_zero(const fs::path& path, std::error_code& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << '0';
  out.close();
  if (!out) {
    error = std::make_error_code(std::errc::io_error);
    return false;
  }
  return true;
}

// The status of `path` itself, not of what a link points to; a missing file is "not found".
fs::file_status status_of(const fs::path& path) {
  std::error_code not_found;
  return fs::symlink_status(path, not_found);
}

// Replaces whatever stands at `path` (a link, a directory) with a regular file holding "0".
bool make_whole(const fs::path& path, std::error_code& error) {
  fs::remove_all(path, error);
  return !error && write_zero(path, error);
}

LedFile read_file(const fs::path& path) {
  const fs::file_status status = status_of(path);
  if (!fs::exists(status)) {
    return {LedFile::State::kMissing, {}};
  }
  // Checked before reading: a link to /dev/full would read zeros without end.
  if (!fs::is_regular_file(status)) {
    return {LedFile::State::kBroken, {}};
  }
  std::ifstream in(path, std::ios::binary);
  std::string content(static_cast<std::size_t>(kContentShown), '\0');
  in.read(content.data(), kContentShown);
  content.resize(static_cast<std::size_t>(in.gcount()));
  return {LedFile::State::kOrdinary, content};
}

}  // namespace

bool is_led_file(std::string_view name) {
  for (const std::string_view channel : kLedChannels) {
    for (const std::string_view attribute : kLedAttributes) {
      if (name.size() == channel.size() + 1 + attribute.size() &&
          name.substr(0, channel.size()) == channel && name[channel.size()] == '/' &&
          name.substr(channel.size() + 1) == attribute) {
        return true;
      }
    }
  }
  return false;
}

bool create_tree(std::error_code& error) {
  for (const std::string_view channel : kLedChannels) {
    fs::create_directories(fs::path(kLedDirectory) / channel, error);
    if (error) {
      return false;
    }
    for (const std::string_view attribute : kLedAttributes) {
      const fs::path path = path_of(channel, attribute);
      if (!fs::exists(status_of(path)) && !write_zero(path, error)) {
        return false;
      }
    }
  }
  return true;
}

bool reset_tree(std::error_code& error) {
  if (!create_tree(error)) {
    return false;
  }
  for (const std::string_view channel : kLedChannels) {
    for (const std::string_view attribute : kLedAttributes) {
      if (!make_whole(path_of(channel, attribute), error)) {
        return false;
      }
    }
  }
  return true;
}

bool break_led_file(std::string_view name, std::error_code& error) {
  const fs::path path = fs::path(kLedDirectory) / name;
  fs::remove_all(path, error);
  if (!error) {
    fs::create_symlink("/dev/full", path, error);
  }
  return !error;
}

bool repair_tree(int& repaired, std::error_code& error) {
  repaired = 0;
  for (const std::string_view channel : kLedChannels) {
    for (const std::string_view attribute : kLedAttributes) {
      const fs::path path = path_of(channel, attribute);
      const fs::file_status status = status_of(path);
      if (fs::exists(status) && !fs::is_regular_file(status)) {
        if (!make_whole(path, error)) {
          return false;
        }
        ++repaired;
      }
    }
  }
  return true;
}

std::array<LedChannel, 3> read_tree() {
  std::array<LedChannel, 3> channels;
  for (std::size_t index = 0; index < kLedChannels.size(); ++index) {
    const std::string_view name = kLedChannels[index];
    channels[index] = {name, read_file(path_of(name, "brightness")),
                       read_file(path_of(name, "delay_on")), read_file(path_of(name, "delay_off"))};
  }
  return channels;
}

}  // namespace qorlight::sim
