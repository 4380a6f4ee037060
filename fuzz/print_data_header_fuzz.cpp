// The print-data stream's 48-byte header as the server takes it: the copies
// word, the stacked height, the job check, and the sizes the receive loop
// works with.
#include <vector>

#include "engine/pipeline/print_data_server.h"
#include "fuzz/support/fuzz_support.h"

LUMORA_FUZZ_TARGET(print_data_header)(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  std::vector<uint8_t> head = in.Bytes(kPrnHeaderBytes);
  head.resize(kPrnHeaderBytes, 0);
  PrnDataStreamPlan plan;
  if (!Zorn_PlanPrnDataStream(head.data(), &plan)) return 0;
  const PrnJobHeader& h = plan.header;
  // The receive loop divides by the line size and counts rows in 64 bits.
  fuzz::Check(h.BytesPerLine > 0 && h.Colors > 0, "an accepted header has lines to count");
  fuzz::Check(plan.fileRows == uint64_t{h.Height} * h.Colors, "file rows");
  fuzz::Check(plan.fileBytes / h.BytesPerLine == plan.fileRows, "the stream's byte count does not wrap");
  fuzz::Check(plan.expectedPublished >= plan.fileRows, "stacked copies only add rows");
  fuzz::Check(plan.receiveBytes >= 4096 && plan.receiveBytes <= (8u << 20), "receive buffer bounded");
  fuzz::Check(plan.record.Height >= h.Height, "the job holds every copy");
  return 0;
}
