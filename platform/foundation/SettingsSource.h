#pragma once
// Reading configured values from the settings file and the environment, for any set of fields:
// the platform's own (Settings.h) and those of the program that runs on it share one file.
//
//   file:  $ZITONG_CONFIG if set, else "<config folder>/settings.json" (see Paths.h), if present.
//          One JSON object whose keys are the fields' keys. A value of the wrong type or range is
//          ignored with a log line naming its key; a malformed file leaves the built-in values.
//   environment: ZITONG_ and the key in upper snake case, one per field. Numbers are decimal;
//          flags are 1/0, true/false or yes/no. An empty variable counts as unset; a value that
//          does not parse is ignored with a log line naming the variable.
//
// Log lines name keys, never values.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace fnd {

struct SettingRange {
    int min = 0;
    int max = 0;
};

inline constexpr SettingRange portRange{1, 65535};

// One configured value: its key and where it is kept (a number's range with it).
struct SettingField {
    std::string_view key;
    std::variant<std::string*, int*, bool*> target;
    SettingRange range{};
};

// What a reading reports besides the values of its own fields that do not fit: the file's own
// problems (a named file missing, a file that is not a JSON object), and keys that neither its
// fields nor `otherKeys` know. The reading of the whole program's settings reports them; a part
// that reads its own fields only leaves them to it.
struct SettingsReport {
    bool fileProblems = false;
    bool unknownKeys = false;
    std::vector<std::string_view> otherKeys;
};

// Applies the file, then the environment, to the fields.
void readSettings(const std::vector<SettingField>& fields, const SettingsReport& report = {});

// The current values of one part of the settings: loaded (Part::load()) once, on first use.
// set() replaces the values in place (tests and the local runner call it before anything else
// runs), so references stay valid.
template <class Part>
class CurrentSettings {
public:
    static const Part& get() {
        Holder& h = holder();
        std::lock_guard lock(h.mutex);
        if (!h.part) h.part = std::make_unique<Part>(Part::load());
        return *h.part;
    }
    static void set(Part part) {
        Holder& h = holder();
        std::lock_guard lock(h.mutex);
        if (h.part) {
            *h.part = std::move(part);
        } else {
            h.part = std::make_unique<Part>(std::move(part));
        }
    }

private:
    struct Holder {
        std::mutex mutex;
        std::unique_ptr<Part> part;
    };
    static Holder& holder() {
        static Holder h;
        return h;
    }
};

// "gatewayHost" -> "ZITONG_GATEWAY_HOST"
std::string settingEnvironmentName(std::string_view key);

// scheme://host:port/path; a literal IPv6 host gets its brackets, a path its leading "/".
std::string endpointAddress(const std::string& scheme, const std::string& host, int port, const std::string& path);

}  // namespace fnd
