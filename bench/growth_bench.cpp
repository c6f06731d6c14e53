// How the cost of every path, text and document function grows when its input doubles: the time of
// the doubled input / the time of the input. Linear work is 2; what depends on two things that both
// double would be 4. Links the core and the runtime, because the library does not export the texts
// and documents of the core.
// usage: growth_bench

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench.h"
#include "core/approved_files.h"
#include "core/request_check.h"
#include "core/transfer.h"
#include "runtime/ov_errors.h"
#include "runtime/ov_log.h"
#include "runtime/ov_paths.h"
#include "runtime/ov_strings.h"
#include "runtime/ov_uri.h"
#include "service/http_response.h"
#include "service/url.h"
#include "text/error_reply.h"
#include "text/json_document.h"
#include "text/text.h"
#if defined(_WIN32)
#include "text/wide_text.h"
#else
#include <malloc.h>

#include <climits>
#endif

namespace Vantrel::Web::Bench {
namespace {

constexpr int kTurns = 31;
constexpr double kTurnSeconds = 0.0002;
// Both sizes take the heap's way for large blocks, and are both inside or both outside of what the
// processor keeps at hand; where one of these ends, the ratio would show that end.
#if defined(_WIN32)
constexpr size_t kText = size_t{4} << 20;
#else
constexpr size_t kText = size_t{128} << 10;
#endif
// For what goes through a text as fast as memory is: doubled, two of it are inside the second
// cache, and one is outside of the first.
constexpr size_t kFastText = size_t{64} << 10;
// Doubled, it is as long as a path may be.
constexpr size_t kPath = 250;
constexpr size_t kPaths = 100;
constexpr double kAim = 2.1;

using Work = std::function<void()>;
using Maker = std::function<Work(size_t size)>;

int repeatsFor(const Work& work) {
  work();
  int repeats = 1;
  while (secondsOf(times(repeats, [&work] { work(); })) < kTurnSeconds) repeats *= 2;
  return repeats;
}

void growthRow(const std::string& name, size_t size, const Maker& make) {
  const Work whole = make(size * 2);
  const Work half = make(size);
  const int repeats = repeatsFor(half);
  const auto run = [](int count, const Work& work) {
    return [count, &work] {
      for (int i = 0; i < count; ++i) work();
    };
  };
  // As much work on both sides, so that nothing else on the machine lengthens one of them more.
  Figures figures = ratio(kTurns, run(repeats, whole), run(repeats * 2, half));
  for (double* figure : {&figures.median, &figures.low, &figures.high}) *figure *= 2;
  printRow("growth of " + name, figures, Aim::atMost(kAim));
}

std::string repeated(std::string_view piece, size_t size) {
  std::string text;
  while (text.size() + piece.size() <= size) text += piece;
  return text.append(size - text.size(), 'x');
}

// A row for a function of one text.
template <size_t kSize = kText, class Function>
void textRow(const char* name, const char* piece, Function function) {
  growthRow(name, kSize, [=](size_t size) {
    return [text = repeated(piece, size), function] { keep(function(text)); };
  });
}

// A row for a function that takes a path and may write another.
template <class Function>
void pathRow(const char* name, const char* piece, Function function) {
  growthRow(name, kPath, [=](size_t size) {
    return [text = "C:/" + repeated(piece, size), function] {
      char out[OV_PATH_SIZE];
      keep(function(text.c_str(), out));
      keep(out);
    };
  });
}

std::vector<std::string> pathList(size_t count) {
  std::vector<std::string> paths;
  for (size_t i = 0; i < count; ++i) {
    paths.push_back("C:/some folder\\of a user/file " + std::to_string(100000 + i) + ".mov");
  }
  return paths;
}

void texts() {
  textRow("forwardSlashes", "folder\\name/",
          [](const std::string& text) { return forwardSlashes(text).size(); });
  textRow("replaceAll", "a long word, ",
          [](const std::string& text) { return replaceAll(text, "long", "short").size(); });
  textRow("joinPaths", "folder\\name/",
          [](const std::string& text) { return joinPaths(text, text).size(); });
  textRow("quotePath", "folder\\name/",
          [](const std::string& text) { return quotePath(text, true).size(); });
  textRow("fileUrl", "folder\\name/", [](const std::string& text) { return fileUrl(text).size(); });
  textRow("xmlEscape", "a < b & c > d ",
          [](const std::string& text) { return xmlEscape(text).size(); });
  textRow("jsonErrorReply", "some words ",
          [](const std::string& text) { return jsonErrorReply(text).size(); });
  growthRow("jsonPathArray", kPaths, [](size_t count) {
    return [paths = pathList(count)] { keep(jsonPathArray(paths).size()); };
  });
  growthRow("escapedPathList", kPaths, [](size_t count) {
    return [paths = pathList(count)] { keep(escapedPathList(paths).size()); };
  });
#if defined(_WIN32)
  textRow("toWide", "some w\xC3\xB6rds ",
          [](const std::string& text) { return toWide(text).size(); });
#endif
}

std::string bodyWith(const std::string& root, const std::vector<std::string>& files) {
  std::string body = R"({"transfer_specs":[{"transfer_spec":{"direction":"send","source_root":")" +
                     root + R"(","paths":[)";
  for (const std::string& file : files) {
    body += (body.back() == '[' ? "{\"source\":\"" : ",{\"source\":\"") + file + "\"}";
  }
  return body + "]}}]}";
}

// Twice as many paths below a root that is twice as long: what is done with the whole root for
// every path would grow fourfold.
Work checkWork(size_t count) {
  const std::string root = "/" + std::string(count / 4, 'r');
  std::vector<std::string> files;
  std::vector<std::string> approved;
  for (size_t i = 0; i < count; ++i) {
    files.push_back("some folder/file " + std::to_string(100000 + i) + ".mov");
    approved.push_back(joinPaths(root, files.back()));
  }
  addToApprovedFileList(approved);
  return [body = bodyWith(root, files)] {
    std::string error;
    const DestinationConsent consent;
    require(checkRequestBody(
                body, [](const std::string&) { return std::string(); }, consent, error),
            "an accepted body");
  };
}

void documents() {
  growthRow("JsonDocument::parse", kText, [](size_t size) {
    return [text = "[" + repeated("{\"source\":\"C:/a file\"},", size - 22) +
                   "{\"source\":\"C:/a file\"}]"] {
      JsonDocument document;
      keep(document.parse(text));
    };
  });
  growthRow("checkRequestBody, more paths", kPaths, [](size_t count) {
    const std::vector<std::string> paths = [count] {
      std::vector<std::string> made;
      for (const std::string& path : pathList(count)) made.push_back(forwardSlashes(path));
      return made;
    }();
    addToApprovedFileList(paths);
    return [body = bodyWith("", paths)] {
      std::string error;
      const DestinationConsent consent;
      require(checkRequestBody(
                  body, [](const std::string&) { return std::string(); }, consent, error),
              "an accepted body");
    };
  });
  growthRow("checkRequestBody, more paths below a longer root", 1000, checkWork);
  growthRow("Transfer::document", kPaths, [](size_t count) {
    return [paths = pathList(count)] {
      Transfer transfer;
      transfer.setFiles(paths);
      transfer.setDestination("file://C:/some folder");
      keep(transfer.document().size());
    };
  });
  textRow("Url::parse", "folder/name/", [](const std::string& text) {
    return Url("http://user:word@127.0.0.1:1234/" + text).port(0);
  });
  growthRow("HttpReplyReader and parseHttpResponse", kText, [](size_t size) {
    return [text = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(size) + "\r\n\r\n" +
                   std::string(size, 'x')] {
      HttpReplyReader reader;
      for (size_t at = 0; at < text.size(); at += 1024) {
        reader.feed(std::string_view(text).substr(at, 1024));
      }
      require(parseHttpResponse(reader.text()) != nullptr, "a response");
    };
  });
}

void paths() {
  pathRow("ov_path_canonical_path", "folder\\./na/../", [](const char* text, char* out) {
    return ov_path_canonical_path(text, out, OV_PATH_SIZE);
  });
  pathRow("ov_path_canonical_path, going up", "a/b/c/../../../", [](const char* text, char* out) {
    return ov_path_canonical_path(text, out, OV_PATH_SIZE);
  });
  pathRow("ov_path_append", "folder/", [](const char* text, char* out) {
    return ov_path_append("C:/", text + 3, out, OV_PATH_SIZE);
  });
  pathRow("ov_path_parent_dir", "folder/",
          [](const char* text, char* out) { return ov_path_parent_dir(text, out, OV_PATH_SIZE); });
  pathRow("ov_path_extract_prefix", "folder/", [](const char* text, char* out) {
    const char* rest = nullptr;
    return ov_path_extract_prefix(text, out, &rest);
  });
  pathRow("ov_path_contains_dotdot", "folder/",
          [](const char* text, char*) { return ov_path_contains_dotdot(text); });
  pathRow("ov_path_leaves_home_dir", "folder/",
          [](const char* text, char*) { return ov_path_leaves_home_dir(text); });
  pathRow("ov_path_remove_trailing_slashes", "folder/", [](const char* text, char* out) {
    return ov_path_remove_trailing_slashes(text, out, OV_PATH_SIZE);
  });
  pathRow("ov_path_remove_redundant_slashes", "a//b///", [](const char* text, char* out) {
    ov_str_ncpy(out, text, OV_PATH_SIZE);
    ov_path_remove_redundant_slashes(out, OV_PATH_SIZE);
    return 0;
  });
  pathRow("ov_path_enforce_rootedness", "folder\\", [](const char* text, char* out) {
    ov_str_ncpy(out, text + 3, OV_PATH_SIZE);
    return ov_path_enforce_rootedness(out, OV_PATH_SIZE);
  });
  pathRow("ov_path_convert_path_to_forward_slashes", "folder\\", [](const char* text, char* out) {
    ov_str_ncpy(out, text, OV_PATH_SIZE);
    ov_path_convert_path_to_forward_slashes(out, OV_PATH_SIZE);
    return 0;
  });
  pathRow("ov_path_next_dirsep, to the end", "folder/", [](const char* text, char*) {
    size_t count = 0;
    for (; text != nullptr && *text != 0; ++count) {
      text = ov_path_next_dirsep(text);
      if (text != nullptr) ++text;
    }
    return count;
  });
  pathRow("ov_path_string_to_path and back", "folder/", [](const char* text, char* out) {
    static ov_path path;
    ov_path_init(&path);
    ov_path_string_to_path(&path, text + 3);
    return ov_path_path_to_string(&path, out, OV_PATH_SIZE);
  });
#if defined(_WIN32)
  pathRow("ov_path_widen_path", "folder/", [](const char* text, char*) {
    wchar_t wide[OV_PATH_SIZE * 2];
    size_t bytes = sizeof wide;
    return ov_path_widen_path(text, wide, &bytes);
  });
#endif
  pathRow("ov_uri_valid_scheme_term", "scheme+",
          [](const char* text, char*) { return ov_uri_valid_scheme_term(text + 3); });
}

void strings() {
  static std::vector<char> out(kText * 8);
  textRow<kFastText>("ov_str_ncpy", "word ", [](const std::string& text) {
    return ov_str_ncpy(out.data(), text.c_str(), out.size());
  });
  textRow<kFastText>("ov_trimmed_str_to", "  word  ", [](const std::string& text) {
    size_t pos = 0;
    return ov_trimmed_str_to(out.data(), text.c_str(), out.size(), &pos);
  });
  textRow<kFastText>("ov_str_printf_to", "word ", [](const std::string& text) {
    size_t pos = 0;
    return ov_str_printf_to(out.data(), out.size(), &pos, "%s %d", text.c_str(), 1);
  });
  textRow("ov_str_to_resize, piece by piece", "word ", [](const std::string& text) {
    char* buffer = nullptr;
    size_t capacity = 0;
    size_t pos = 0;
    for (size_t i = 0; i < text.size() / 64; ++i) {
      ov_str_nto_resize(&buffer, text.c_str(), 64, &capacity, &pos);
    }
    std::free(buffer);
    return pos;
  });
  textRow("ov_str_cntchr", "word ",
          [](const std::string& text) { return ov_str_cntchr(text.c_str(), 'w'); });
  textRow<kFastText>("ov_str_nlen and ov_str_ndup", "word ", [](const std::string& text) {
    char* const copy = ov_str_ndup(text.c_str(), ov_str_nlen(text.c_str(), text.size()));
    const size_t length = copy[0] == 0 ? 0 : 1;
    std::free(copy);
    return length;
  });
  textRow("ov_str_nspn", "abcd",
          [](const std::string& text) { return ov_str_nspn(text.c_str(), text.size(), "xdcba"); });
  growthRow("ov_str_repchr", kText, [](size_t size) {
    return [text = repeated("word ", size)]() mutable { ov_str_repchr(text.data(), 'w', 'v'); };
  });
  textRow("ov_str_tail_cmp", "word ",
          [](const std::string& text) { return ov_str_tail_cmp(text.c_str(), "no such end"); });
  textRow("ov_str_tok, to the end", "word ", [](const std::string& text) {
    std::string copy = text;
    char* context = nullptr;
    size_t count = 0;
    for (char* word = ov_str_tok(copy.data(), " ", &context); word != nullptr; ++count) {
      word = ov_str_tok(nullptr, " ", &context);
    }
    return count;
  });
  textRow<kFastText>("ov_snprintf", "word ", [](const std::string& text) {
    return ov_snprintf(out.data(), out.size(), "%s", text.c_str());
  });
  textRow("ov_str_wildcards_present", "word ",
          [](const std::string& text) { return ov_str_wildcards_present(text.c_str()); });
  textRow("ov_str_wildcard_strcmp, many stars", "a", [](const std::string& text) {
    return ov_str_wildcard_strcmp("*a*a*a*a*b", text.c_str());
  });
  // No more than a thousand words make a command line.
  growthRow("ov_str_tokenize", 2000, [](size_t size) {
    return [text = repeated("a \"quoted word\" b 'c' ", size)] {
      char** argv = nullptr;
      int32_t argc = 0;
      require(ov_str_tokenize(text.c_str(), &argv, &argc) == 0, "words");
      ov_str_tokcleanup(argv);
    };
  });
}

void encodings() {
  static std::vector<char> out(kText * 8);
  static std::vector<char> back(kText * 8);
  textRow("base16 and back", "bytes", [](const std::string& text) {
    size_t length = 0;
    ov_str_buf_to_base16(text.data(), text.size(), out.data(), out.size());
    return ov_str_base16_to_buf(out.data(), text.size() * 2, back.data(), back.size(), &length);
  });
  textRow("base64 and back", "bytes", [](const std::string& text) {
    size_t length = 0;
    ov_str_buf_to_base64(text.data(), text.size(), out.data(), out.size());
    return ov_str_base64_to_buf(out.data(), static_cast<size_t>(-1), back.data(), back.size(),
                                &length);
  });
  textRow("base64url and back", "bytes", [](const std::string& text) {
    size_t length = 0;
    ov_str_buf_to_base64url(text.data(), text.size(), out.data(), out.size());
    return ov_str_base64url_to_buf(out.data(), static_cast<size_t>(-1), back.data(), back.size(),
                                   &length);
  });
  textRow("ov_str_mime_base64_to_buf", "QUJD-\r\n", [](const std::string& text) {
    size_t length = 0;
    return ov_str_mime_base64_to_buf(text.data(), text.size(), back.data(), back.size(), &length);
  });
  textRow("UTF-8 to UTF-16 and back", "w\xC3\xB6rd \xE6\x96\x87 ", [](const std::string& text) {
    static std::vector<uint16_t> units(kText * 4);
    size_t bytes = units.size() * sizeof(uint16_t);
    ov_utf8_to_utf16(text.c_str(), 0, units.data(), &bytes);
    bytes = back.size();
    return ov_utf16_to_utf8(units.data(), 0, back.data(), &bytes);
  });
  textRow("ov_utf8_well_formed_length", "w\xC3\xB6rd \xE6\x96\x87 ", [](const std::string& text) {
    return ov_utf8_well_formed_length(text.data(), text.size());
  });
  textRow("ov_utf8_is_valid", "w\xC3\xB6rd \xE6\x96\x87 ",
          [](const std::string& text) { return ov_utf8_is_valid(text.data(), text.size()); });
  textRow("ov_utf8_replace_invalid_sequence", "w\xC3rd \xE6\x96 ", [](const std::string& text) {
    size_t size = out.size();
    return ov_utf8_replace_invalid_sequence(out.data(), text.c_str(), &size, nullptr, 0);
  });
  growthRow("ov_utf8_trim_trailing_partial", kText, [](size_t size) {
    return [text = repeated("w\xC3\xB6rd ", size)]() mutable {
      keep(ov_utf8_trim_trailing_partial(text.data(), nullptr));
    };
  });
}

}  // namespace
}  // namespace Vantrel::Web::Bench

int main() {
  using namespace Vantrel::Web::Bench;
  return runRows([] {
#if defined(__GLIBC__)
    // This heap would move its own limits on the way.
    mallopt(M_MMAP_THRESHOLD, INT_MAX);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
#endif
    ov_dbg_set_all(0);
    texts();
    documents();
    paths();
    strings();
    encodings();
  });
}
