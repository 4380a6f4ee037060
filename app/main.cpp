#include "app/startup.h"

int main(int argc, char** argv) { return LumoraMain(argc, argv); }
