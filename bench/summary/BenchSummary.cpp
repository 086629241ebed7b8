// The headline figures of every benchmark program side by side: reads the JSON each program wrote
// (--benchmark_out, one file per program named after it) from the folder given, and prints one table
// of name, figure, aim and whether the aim is met. A program whose file is missing (it failed or
// did not run) and a benchmark that skipped say so in the table.
//
//     bench-summary build-release/bench-results
//
// Exits 0 whatever the figures: the table reports them; a failed program is ./dev's to report.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// One kind of headline figure: every benchmark of `program` whose name starts with `prefix`. The
// figure is the counter named, or, without one, the time per iteration (the median of the
// repetitions when there are some). Every aim is an upper bound; 0 means none.
struct Headline {
    // Also names the results file read: <folder>/<program>.json.
    std::string_view program;
    // An empty prefix makes a catch-all matching every benchmark of the program that no other
    // headline of the same program names.
    std::string_view prefix;
    // Empty means the figure is the entry's real_time, in the time unit of the benchmark.
    std::string_view counter;
    // A label ending in ':' gets the benchmark name appended after the prefix, or the whole name
    // for a catch-all.
    std::string_view label;
    double aim;
    // Not converted: the figure is printed as read, so this must match the benchmark's own unit.
    // When it is empty for a real_time figure, the entry's time_unit is shown instead.
    std::string_view unit;
};

// Rows appear in this order. Each headline rereads its program's file, so several headlines of one
// program can pick different figures from the same entries.
constexpr Headline kHeadlines[] = {
    {"StartupBench", "BM_StartupToTabBarFrame", "", "start-up to the tab bar's first frame", 150, "ms"},
    {"ScreenFramesBench", "BM_Frame/", "median_ms", "frame:", 2, "ms"},
    {"ScreenFramesBench", "BM_ScrollStep/", "median_ms", "scroll step:", 2, "ms"},
    {"MemoryBench", "BM_ResidentMemory", "tabs_MB", "resident memory after every tab", 60, "MB"},
    {"MemoryBench", "BM_ResidentMemory", "screen_MB", "resident memory with the chat of 200 messages", 60, "MB"},
    {"MemoryBench", "BM_ResidentMemory", "peak_MB", "peak resident memory", 60, "MB"},
    {"GatewayRoundTripBench", "BM_GatewayRoundTrip", "ratio", "gateway round trip, client / bare libcurl:", 1.2, "x"},
    {"GatewayRoundTripBench", "BM_GatewayRoundTrip", "client_ms", "gateway round trip through the client:", 0, "ms"},
    {"GatewayRoundTripBench", "BM_GatewayRoundTrip", "bare_ms", "gateway round trip, bare libcurl:", 0, "ms"},
    {"RelayBench", "Relay", "p50_ms", "relay send -> receive, median:", 0, "ms"},
    {"RelayBench", "Relay", "p99_ms", "relay send -> receive, 99th percentile:", 0, "ms"},
    {"ChatBench", "BM_ChatScreenFrame", "median_ms", "frame: chat of 200 messages", 2, "ms"},
    {"ChatBench", "BM_ChatScreenScrollStep", "median_ms", "scroll step: chat of 200 messages", 2, "ms"},
    {"ChatBench", "BM_ChatScreenSendText", "median_ms", "send: a text in a chat of 200 messages", 0, "ms"},
    {"ChatBench", "BM_ChatScreenSendText", "cells_per_send", "send: cells asked of the table", 0, ""},
    {"ChatBench", "BM_ChatScreenReceiveText/0", "median_ms", "received in an open chat: a short text", 0, "ms"},
    {"ChatBench", "BM_ChatScreenReceiveText/1", "median_ms", "received in an open chat: 60,000 characters of words", 0, "ms"},
    {"ChatBench", "BM_ChatScreenReceiveText/2", "median_ms", "received in an open chat: one run of 60,000 letters", 0, "ms"},
    {"ChatBench", "BM_ChatScreenReceiveText/3", "median_ms", "received in an open chat: 60,000 characters of links", 0, "ms"},
    {"ChatBench", "BM_ChatScreenReceiveText/4", "median_ms", "received in an open chat: one letter and 29,999 accents", 0, "ms"},
    {"ChatBench", "", "", "chat:", 0, ""},
    {"ChatHistoryBench", "BM_ConversationListRefresh/1000", "main_ms", "conversation list refresh, 1,000 conversations", 4, "ms"},
    {"ChatHistoryBench", "BM_ConversationListRefresh/5000", "main_ms", "conversation list refresh, 5,000 conversations", 16, "ms"},
    {"ChatHistoryBench", "BM_LogIn/1000000", "main_ms", "chat log-in, 1,000,000 messages stored", 5, "ms"},
    {"ChatHistoryBench", "BM_MarkBacklogRead", "main_ms", "6,666 unread marked read, longest main-thread step", 16, "ms"},
    {"ChatHistoryBench", "BM_DeleteConversationMessages", "main_ms", "10,000 messages deleted, longest main-thread step", 16, "ms"},
    {"ChatHistoryBench", "BM_CallsWhileMarking60000Read", "main_ms", "60,000 marked read, longest main-thread store call", 16, "ms"},
    {"ChatHistoryBench", "BM_CallsWhileDeleting60000", "main_ms", "60,000 deleted, longest main-thread store call", 16, "ms"},
    {"ChatHistoryBench", "BM_FirstLogInToAnOldFile/1000000", "main_ms", "first log-in to a file of the previous version, 1,000,000 messages", 5, "ms"},
    {"CallFrameBench", "BM_ConvertAndRotateCameraFrame", "", "camera frame converted and rotated", 1000, "us"},
    {"CallBench", "CallSetUpOnLoopback", "p50_ms", "call set-up on loopback, median", 0, "ms"},
    {"CallBench", "CallSetUpOnLoopback", "p99_ms", "call set-up on loopback, 99th percentile", 0, "ms"},
    {"MovieBench", "BM_ConvertToMp4", "", "a 5 s movie converted to MP4", 0, "ms"},
    {"MovieBench", "BM_MovieScreenFirstTap", "tap_ms", "first movie tap, main thread's step", 0, "ms"},
    {"MovieBench", "BM_MovieScreenFirstTap", "main_ms", "first movie tap, main thread's longest step to the first picture", 0, "ms"},
    {"MovieBench", "BM_MovieScreenPlaysAtBound", "main_ms", "movie at the picture bound playing, main thread's longest step", 0, "ms"},
    {"AttachmentDecodeBench", "BM_", "", "attachment at its bound, decoded:", 0, "ms"},
    {"AttachmentDecodeBench", "BM_", "peak_MB", "attachment at its bound, peak memory:", 0, "MB"},
    {"AttachmentDecodeBench", "BM_", "main_ms", "attachment at its bound, main thread's longest step:", 100, "ms"},
};

// Whether a headline of the program names the benchmark (the program's catch-all leaves it alone).
bool isNamed(std::string_view program, const std::string& name) {
    // Example: in ChatBench, "BM_ChatScreenFrame" is named by its own headline, so the "chat:"
    // catch-all skips it. An unlisted "BM_Other" would get the row "chat: BM_Other".
    return std::any_of(std::begin(kHeadlines), std::end(kHeadlines), [&](const Headline& h) {
        return h.program == program && !h.prefix.empty() && name.rfind(h.prefix, 0) == 0;
    });
}

struct Row {
    std::string name;
    std::string figure;
    std::string aim;
    std::string met;
};

std::string number(double value) {
    char text[32];
    // Four digits below 10, so that a figure just past its aim (1.2016 against 1.2) shows it.
    std::snprintf(text, sizeof text, value >= 100 ? "%.0f" : value >= 10 ? "%.1f" : "%.4g", value);
    return text;
}

// The benchmark's name without what Google Benchmark appends (iterations:400, manual_time ...).
std::string plainName(const json& entry) {
    // run_name is preferred because an aggregate's name carries a suffix such as "_median" while
    // its run_name does not. Parts with a ':' and manual_time or real_time are dropped.
    // "BM_StartupToTabBarFrame/iterations:5/repeats:9/manual_time" becomes
    // "BM_StartupToTabBarFrame", and "BM_Frame/home/iterations:300" becomes "BM_Frame/home".
    std::string name = entry.value("run_name", entry.value("name", std::string()));
    std::string plain;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string part = name.substr(start, end - start);
        if (part.find(':') == std::string::npos && part != "manual_time" && part != "real_time") {
            if (!plain.empty()) plain += '/';
            plain += part;
        }
        start = end + 1;
    }
    return plain;
}

// A file that is missing, unreadable, not JSON, or lacks "benchmarks" gives nullopt, which addRows
// shows as "no results".
std::optional<json> readResults(const fs::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    json results = json::parse(in, nullptr, false);
    if (results.is_discarded() || !results.contains("benchmarks")) return std::nullopt;
    return results;
}

// The entries that stand for one benchmark each: the median of repetitions, else the single run.
std::vector<json> figuresOf(const json& results) {
    std::vector<json> single;
    std::vector<json> medians;
    for (const json& entry : results["benchmarks"]) {
        if (entry.value("run_type", std::string("iteration")) == "aggregate") {
            // Mean, stddev and other aggregates are dropped; only medians stand for repeated runs.
            if (entry.value("aggregate_name", std::string()) == "median") medians.push_back(entry);
        } else {
            single.push_back(entry);
        }
    }
    // With repetitions, their median replaces the runs it was made of.
    std::vector<json> figures = medians;
    for (const json& entry : single) {
        const std::string name = plainName(entry);
        const bool summarised = std::any_of(medians.begin(), medians.end(),
                                            [&](const json& median) { return plainName(median) == name; });
        // A run is kept only if no median covers its name and no earlier entry has that name. For
        // example, nine repetitions with a median give just the median, and two same-named runs
        // without one give the first.
        if (!summarised &&
            std::none_of(figures.begin(), figures.end(), [&](const json& seen) { return plainName(seen) == name; })) {
            figures.push_back(entry);
        }
    }
    return figures;
}

void addRows(const Headline& headline, const std::optional<json>& results, std::vector<Row>& rows) {
    char aimText[32];
    // Example: aim 1.2 and unit "x" give "<= 1.2 x". Any aim of 0 or below shows "-" and the met
    // column stays "-".
    std::snprintf(aimText, sizeof aimText, "<= %g %.*s", headline.aim, int(headline.unit.size()), headline.unit.data());
    const std::string aim = headline.aim > 0 ? aimText : "-";
    if (!results) {
        std::string label(headline.label);
        // The trailing ':' is dropped because no benchmark name follows. "frame:" becomes "frame
        // (ScreenFramesBench)", and it counts as not met when it has an aim.
        if (label.back() == ':') label.pop_back();
        rows.push_back({label + " (" + std::string(headline.program) + ")", "no results", aim,
                        headline.aim > 0 ? "NO" : "-"});
        return;
    }
    for (const json& entry : figuresOf(*results)) {
        const std::string name = plainName(entry);
        // An empty prefix matches every name, so the catch-all then leaves out benchmarks that
        // another headline names.
        if (name.rfind(headline.prefix, 0) != 0 || (headline.prefix.empty() && isNamed(headline.program, name))) {
            continue;
        }
        std::string label(headline.label);
        // "frame:" with BM_Frame/home gives "frame: home".
        if (label.back() == ':') label += " " + (headline.prefix.empty() ? name : name.substr(headline.prefix.size()));
        // Set for benchmarks that called SkipWithError. Their message becomes the figure, and a
        // headline with an aim counts as not met.
        if (entry.value("error_occurred", false)) {
            rows.push_back({label, "skipped: " + entry.value("error_message", std::string()), aim, headline.aim > 0 ? "NO" : "-"});
            continue;
        }
        double value = 0;
        std::string unit(headline.unit);
        if (headline.counter.empty()) {
            // For a median entry this is the median of the repetitions' per-iteration times.
            value = entry.value("real_time", 0.0);
            if (unit.empty()) unit = entry.value("time_unit", std::string("ns"));
        } else if (entry.contains(headline.counter)) {
            value = entry[std::string(headline.counter)].get<double>();
        } else {
            continue;  // a benchmark of the family without this figure
        }
        // The aim is an inclusive upper bound. Ratio 1.2 meets an aim of 1.2, and 1.25 does not.
        const std::string met = headline.aim <= 0 ? "-" : value <= headline.aim ? "yes" : "NO";
        rows.push_back({label, number(value) + " " + unit, aim, met});
    }
}

}  // namespace

int main(int argc, char** argv) {
    // A wrong argument count is the only non-zero exit.
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench-summary <folder of benchmark JSON>\n");
        return 2;
    }
    const fs::path folder = argv[1];
    std::vector<Row> rows;
    for (const Headline& headline : kHeadlines) {
        addRows(headline, readResults(folder / (std::string(headline.program) + ".json")), rows);
    }
    // Starting widths fit the headers "name", "figure" and "aim".
    std::size_t widths[3] = {4, 6, 3};
    for (const Row& row : rows) {
        widths[0] = std::max(widths[0], row.name.size());
        widths[1] = std::max(widths[1], row.figure.size());
        widths[2] = std::max(widths[2], row.aim.size());
    }
    const auto line = [&](const std::string& a, const std::string& b, const std::string& c, const std::string& d) {
        // Names and aims are left-aligned and figures right-aligned, so numbers line up in their
        // column.
        std::printf("%-*s  %*s  %-*s  %s\n", int(widths[0]), a.c_str(), int(widths[1]), b.c_str(), int(widths[2]),
                    c.c_str(), d.c_str());
    };
    std::printf("\n");
    line("name", "figure", "aim", "met");
    line(std::string(widths[0], '-'), std::string(widths[1], '-'), std::string(widths[2], '-'), "---");
    for (const Row& row : rows) line(row.name, row.figure, row.aim, row.met);
    return 0;
}
