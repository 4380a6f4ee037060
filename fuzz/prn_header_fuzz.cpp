// PRN/PRT print files: the header reader (native, "zelk", "BYHX", 0xABCD),
// then what the file printer does with the header: the step-and-repeat plan,
// the job check, and one output plane built from the file's first bytes.
#include <cstdio>
#include <vector>

#include "engine/pipeline/job_api.h"
#include "engine/pipeline/prn_file.h"
#include "fuzz/support/fuzz_support.h"

LUMORA_FUZZ_TARGET(prn_header)(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const int32_t hCount = static_cast<int32_t>(in.U8() % 6);  // print-list copies, 0 counted as 1
  const double spacingMm = in.U16() / 10.0;
  const std::vector<uint8_t> file = in.Rest();
  fuzz::WriteDesignFile("c:\\Prnlog\\fuzz.prn", file);

  PrnJobHeader h{};
  std::FILE* f = ReadPrnHeader("c:\\Prnlog\\fuzz.prn", &h);
  if (!f) return 0;
  const long start = std::ftell(f);
  std::fclose(f);
  fuzz::Check(start == static_cast<long>(kPrnHeaderBytes) || start == static_cast<long>(kByhxHeaderBytes),
              "the file is left at the first raster byte");
  fuzz::Check(h.Signature == kPrnMagicNative || h.Signature == kPrnMagicZelk, "a native header is delivered");

  StepRepeatJob plan;
  if (!Zorn_PlanStepRepeat(h, hCount, spacingMm, &plan)) return 0;
  JobProp widened = plan.job;
  if (Zorn_CheckJobRecord(&widened) != JOB_RECORD_OK) return 0;  // the job start refuses it
  // The file printer hands plan.job.BytesPerLine bytes of the output plane
  // to the job and reads header.BytesPerLine bytes into the input plane.
  fuzz::Check(plan.outBytes >= plan.job.BytesPerLine, "output plane holds the widened line");
  fuzz::Check(plan.readBytes >= h.BytesPerLine, "input plane holds a file line");
  if (plan.readBytes > (1u << 20) || plan.outBytes > (1u << 20)) return 0;
  std::vector<uint8_t> plane(plan.readBytes, 0);
  const size_t raster = file.size() > static_cast<size_t>(start) ? file.size() - static_cast<size_t>(start) : 0;
  for (size_t i = 0; i < raster && i < h.BytesPerLine; ++i) plane[i] = file[static_cast<size_t>(start) + i];
  std::vector<uint8_t> out(plan.outBytes);
  Zorn_MakeRepeatPlane(plan, h.BytesPerLine, plane.data(), out.data());
  return 0;
}
