// The white-function settings file: a flat JSON object of 28 integers.
#include "engine/settings/white_func.h"

#include <cjson/cJSON.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/settings/log.h"
#include "engine/settings/setup_record.h"
#include "platform/checked_write.h"
#include "platform/paths.h"

WhiteFuncSettings g_WhiteFuncTemp = {};
WhiteFuncSettings g_WhiteFunc = {};

namespace {

// Set when a save could not write the file (under the settings lock): the
// saved copy then holds values the file lacks, so the next save writes all.
bool s_writeEveryMember = false;

int SaveFailed() {
  SetupRecordGuard guard;
  s_writeEveryMember = true;
  return 0;
}

struct Member {
  const char* name;
  size_t offset;   // byte offset in WhiteFuncSettings
  bool optional;   // read as 0 when absent
};

#define WF_AT(field) offsetof(WhiteFuncSettings, field)
// The members in file order.
constexpr Member kMembers[28] = {
    {"printmode", WF_AT(printmode), false},
    {"wcset", WF_AT(wcset), false},
    {"wcseq", WF_AT(wcseq), false},
    {"wmulpass", WF_AT(wmulpass), false},
    {"emptypass", WF_AT(emptypass), false},
    {"whiteper", WF_AT(whiteper), false},
    {"varnishper", WF_AT(varnishper), false},
    {"glueper", WF_AT(glueper), false},
    {"cutdots", WF_AT(cutdots), false},
    {"w_colorarr1", WF_AT(w_colorarr) + 0, false},
    {"w_colorarr2", WF_AT(w_colorarr) + 4, false},
    {"w_colorarr3", WF_AT(w_colorarr) + 8, false},
    {"w_colorarr4", WF_AT(w_colorarr) + 12, false},
    {"w_colorarr5", WF_AT(w_colorarr) + 16, false},
    {"w_colorarr6", WF_AT(w_colorarr) + 20, false},
    {"channel", WF_AT(channel), false},
    {"ysame", WF_AT(ysame), false},
    {"yhome", WF_AT(yhome), false},
    {"twoheadv", WF_AT(twoheadv), false},
    {"Head1InsideVertoffset", WF_AT(Head1InsideVertoffset), false},
    {"Head2InsideVertoffset", WF_AT(Head2InsideVertoffset), false},
    {"xoffset", WF_AT(xoffset), false},
    {"yoffset", WF_AT(yoffset), false},
    {"uvoffset", WF_AT(uvoffset), true},
    {"printmode_2", WF_AT(printmode_2), true},
    {"HighPass", WF_AT(HighPass), true},
    {"vmulpass", WF_AT(vmulpass), true},
    {"gmulpass", WF_AT(gmulpass), true},
};
#undef WF_AT
constexpr int kColorArrFirst = 9;  // w_colorarr1 .. w_colorarr6
constexpr int kColorArrLast = 14;
constexpr int kAppendFirst = 24;   // printmode_2 .. gmulpass: added when missing

int32_t& MemberField(WhiteFuncSettings& s, const Member& m) {
  return *reinterpret_cast<int32_t*>(reinterpret_cast<uint8_t*>(&s) + m.offset);
}
int32_t MemberField(const WhiteFuncSettings& s, const Member& m) {
  int32_t v;
  std::memcpy(&v, reinterpret_cast<const uint8_t*>(&s) + m.offset, sizeof v);
  return v;
}

std::string FilePath() { return platform::MapPath(kWhiteFuncFile); }

enum class ReadResult { Ok, Missing, Failed };

// Reads the whole file, whatever its size.
ReadResult ReadAll(const std::string& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return platform::FileExists(path) ? ReadResult::Failed : ReadResult::Missing;
  text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return in.bad() ? ReadResult::Failed : ReadResult::Ok;
}

// The integer part of a JSON number, kept within 32 bits. A number beyond
// the range of a double (such as 1e999) reads as 0, as a non-number does:
// cJSON writes it back as null, which would read as 0 after the next save.
int32_t IntegerPart(const cJSON* item) {
  if (!std::isfinite(item->valuedouble)) return 0;
  const double v = std::trunc(item->valuedouble);
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return static_cast<int32_t>(-2147483647 - 1);
  return static_cast<int32_t>(v);
}

// Sets a member's value in place, keeping its name and position.
void SetMember(cJSON* object, cJSON* item, int32_t value) {
  if (cJSON_IsNumber(item)) {
    cJSON_SetNumberValue(item, value);
    return;
  }
  cJSON_ReplaceItemInObjectCaseSensitive(object, item->string, cJSON_CreateNumber(value));
}

// A document with every member, in file order.
cJSON* BuildDocument(const WhiteFuncSettings& values) {
  cJSON* doc = cJSON_CreateObject();
  for (const Member& m : kMembers) cJSON_AddNumberToObject(doc, m.name, MemberField(values, m));
  return doc;
}

bool WriteDocument(const std::string& path, cJSON* doc) {
  char* text = cJSON_Print(doc);
  if (text == nullptr) return false;
  platform::EnsureDir(platform::DirName(path));
  const bool ok = platform::WriteFileAtomically(path, text, std::strlen(text));
  cJSON_free(text);
  return ok;
}

}  // namespace

void Zorn_LoadWhiteFuncConfig() {
  const std::string path = FilePath();
  std::string text;
  const ReadResult read = ReadAll(path, &text);
  if (read == ReadResult::Missing) {
    const WhiteFuncSettings zero = {};
    cJSON* doc = BuildDocument(zero);
    if (!WriteDocument(path, doc)) LogPrintf("WhiteFunc: cannot create %s\n", path);
    cJSON_Delete(doc);
  } else if (read == ReadResult::Failed) {
    LogPrintf("WhiteFunc: cannot read %s, settings kept\n", path);
  } else {
    cJSON* doc = cJSON_ParseWithLength(text.data(), text.size());
    if (doc == nullptr || !cJSON_IsObject(doc)) {
      LogPrintf("WhiteFunc: %s is not a JSON object, settings kept and file left as it is\n", path);
    } else {
      WhiteFuncSettings loaded;
      {
        SetupRecordGuard guard;
        loaded = g_WhiteFunc;
      }
      for (int i = 0; i < 28; ++i) {
        const Member& m = kMembers[i];
        const cJSON* item = cJSON_GetObjectItem(doc, m.name);  // any letter case
        if (item == nullptr && !m.optional)
          LogPrintf("WhiteFunc: member %s missing, taken as 0\n", m.name);
        MemberField(loaded, m) = cJSON_IsNumber(item) ? IntegerPart(item) : 0;
        if (i == 0) LogPrintf("start2\n");
      }
      SetupRecordGuard guard;
      g_WhiteFunc = loaded;
    }
    cJSON_Delete(doc);
  }
  SetupRecordGuard guard;
  g_WhiteFuncTemp = g_WhiteFunc;
}

int SaveWhiteFuncConfig() {
  WhiteFuncSettings live;
  WhiteFuncSettings saved;
  bool writeAll;
  {
    SetupRecordGuard guard;
    live = g_WhiteFuncTemp;
    saved = g_WhiteFunc;
    g_WhiteFunc = g_WhiteFuncTemp;
    writeAll = s_writeEveryMember;
  }

  const std::string path = FilePath();
  std::string text;
  const ReadResult read = ReadAll(path, &text);
  if (read == ReadResult::Failed) {
    LogPrintf("WhiteFunc: cannot read %s, not saved\n", path);
    return SaveFailed();
  }
  cJSON* doc = nullptr;
  if (read == ReadResult::Missing) {
    // The file is created at start-up; if it has gone, write it whole.
    doc = BuildDocument(live);
  } else {
    doc = cJSON_ParseWithLength(text.data(), text.size());
    if (doc == nullptr || !cJSON_IsObject(doc)) {
      LogPrintf("WhiteFunc: %s is not a JSON object, left as it is and not saved\n", path);
      cJSON_Delete(doc);
      return SaveFailed();
    }
    bool colorsChanged = false;
    for (int i = kColorArrFirst; i <= kColorArrLast; ++i)
      colorsChanged |= MemberField(live, kMembers[i]) != MemberField(saved, kMembers[i]);
    for (int i = 0; i < 28; ++i) {
      const Member& m = kMembers[i];
      const int32_t value = MemberField(live, m);
      cJSON* item = cJSON_GetObjectItem(doc, m.name);
      const bool inColors = i >= kColorArrFirst && i <= kColorArrLast;
      const bool changed = writeAll || (inColors ? colorsChanged : value != MemberField(saved, m));
      if (item != nullptr) {
        if (changed) SetMember(doc, item, value);
      } else if (i >= kAppendFirst || changed) {
        // A changed member the file lacks is added too: otherwise the
        // operator's change would be gone at the next start.
        cJSON_AddNumberToObject(doc, m.name, value);
      }
    }
  }
  const bool written = WriteDocument(path, doc);
  cJSON_Delete(doc);
  if (!written) {
    LogPrintf("WhiteFunc: cannot write %s\n", path);
    return SaveFailed();
  }
  SetupRecordGuard guard;
  s_writeEveryMember = false;
  return 1;
}

WhiteFuncSettings SnapshotWhiteFunc() {
  SetupRecordGuard guard;
  return g_WhiteFunc;
}

void ResetWhiteFuncForTest() {
  SetupRecordGuard guard;
  std::memset(&g_WhiteFuncTemp, 0, sizeof g_WhiteFuncTemp);
  std::memset(&g_WhiteFunc, 0, sizeof g_WhiteFunc);
  s_writeEveryMember = false;
}
