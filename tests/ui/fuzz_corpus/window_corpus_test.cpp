// Runs every saved input of the window's fuzz targets (fuzz/window/)
// through the target's entry point, as the engine's corpus test does.
#define LUMORA_FUZZ_TARGETS(X) \
  X(app_settings) X(branding_record) X(clean_files) X(help_texts) X(history_ini) X(language_ini) \
  X(page_file) X(service_event) X(xlsx_workbook)
#define LUMORA_FUZZ_SOURCES LUMORA_FUZZ_DIR "/window"
#include "tests/engine/fuzz_corpus/corpus_test.cpp"
