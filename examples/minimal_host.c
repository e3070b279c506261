/* minimal_host.c: what a host does with an applet, in plain C.
 *
 * A host loads an applet library by its file name, finds the exported functions by
 * name, and asks Std_entry for an applet instance on a board. Every other call takes
 * the address of the instance pointer. Here the board is the simulated board of this
 * project, whose libraries stand in for the host library and the hardware.
 *
 *   minimal_host [APPLET_FOLDER [BOARD_FOLDER]]
 *
 * APPLET_FOLDER holds Twinport.so (Twinport.dll on Windows); BOARD_FOLDER holds the
 * simulated board's libraries and defaults to APPLET_FOLDER. In a build tree both are
 * the bin folder; in an installation they are lib/orcavision/applets and
 * lib/orcavision/simboard (Windows: applets and bin). Exit status 0 when every step
 * worked. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#ifdef _WIN32
#include <windows.h>
#define APPLET_FILE "Twinport.dll"
#define HOST_FILE "grabhost.dll"
#define BOARD_FILE "orca_hw.dll"
static void* loadLibrary(const char* path) { return (void*)LoadLibraryA(path); }
static void* findFunction(void* library, const char* name) { return (void*)GetProcAddress((HMODULE)library, name); }
static void unloadLibrary(void* library) { FreeLibrary((HMODULE)library); }
#else
#include <dlfcn.h>
#define APPLET_FILE "Twinport.so"
#define HOST_FILE "libgrabhost.so"
#define BOARD_FILE "liborca_hw.so"
/* Global, as a host process loads its host library: the applet finds it by name. */
static void* loadLibrary(const char* path) { return dlopen(path, RTLD_NOW | RTLD_GLOBAL); }
static void* findFunction(void* library, const char* name) { return dlsym(library, name); }
static void unloadLibrary(void* library) { dlclose(library); }
#endif

/* The exports used here. Those after Std_entry and Info take the address of the
 * caller's instance pointer first. */
typedef void* (*StdEntry)(void* board, int* error, int flags);
typedef int (*InfoFunction)(int item, unsigned index, unsigned subIndex, void* data, const char** text);
typedef int (*GetNrOfParameter)(void** instance);
typedef const char* (*GetParameterName)(void** instance, int index);
typedef int (*GetParameterId)(void** instance, int index);
typedef int (*GetParameterIdByName)(void** instance, const char* name);
typedef int (*SetParameterWithType)(void** instance, int id, void* value, unsigned port, int type);
typedef int (*GetParameterWithType)(void** instance, int id, void* value, unsigned port, int type);
typedef int (*GetParameterInfoXML)(void** instance, int port, char* buffer, size_t* length);
typedef int (*SaveConfig)(void** instance, const char* path);
typedef int (*FreeGrabber)(void** instance);
/* The simulated board's own functions. */
typedef void* (*BoardCreate)(void);
typedef void (*BoardDestroy)(void* board);

#define TYPE_INT32 2 /* value type code of 32-bit parameters */
#define INFO_CONSTANT 0x1100 /* Info item: the value of a named constant */

static void* load(const char* folder, const char* file) {
  char path[1024];
  void* library;
  snprintf(path, sizeof path, "%s/%s", folder, file);
  library = loadLibrary(path);
  if (!library) fprintf(stderr, "cannot load %s\n", path);
  return library;
}

/* A function pointer from a library symbol. */
#define FIND(library, type, name) ((type)(uintptr_t)findFunction(library, name))

int main(int argc, char** argv) {
  const char* appletFolder = argc > 1 ? argv[1] : ".";
  const char* boardFolder = argc > 2 ? argv[2] : appletFolder;
  const char* region[4] = {"FG_WIDTH", "FG_HEIGHT", "FG_XOFFSET", "FG_YOFFSET"};
  uint32_t regionValues[4] = {512, 256, 64, 32};
  void *host, *boardLibrary, *applet, *board, *instance;
  int error = 0, failures = 0, i, n, triggerMode;
  size_t xmlLength = 0;

  /* The simulated board: its host library first, as a host process has it loaded. */
  host = load(boardFolder, HOST_FILE);
  boardLibrary = load(boardFolder, BOARD_FILE);
  applet = load(appletFolder, APPLET_FILE);
  if (!host || !boardLibrary || !applet) return 1;

  {
    StdEntry stdEntry = FIND(applet, StdEntry, "Std_entry");
    InfoFunction info = FIND(applet, InfoFunction, "Info");
    GetNrOfParameter count = FIND(applet, GetNrOfParameter, "Fg_getNrOfParameter");
    GetParameterName nameAt = FIND(applet, GetParameterName, "Fg_getParameterName");
    GetParameterId idAt = FIND(applet, GetParameterId, "Fg_getParameterId");
    GetParameterIdByName idOf = FIND(applet, GetParameterIdByName, "Fg_getParameterIdByName");
    SetParameterWithType set = FIND(applet, SetParameterWithType, "Fg_setParameterWithType");
    GetParameterWithType get = FIND(applet, GetParameterWithType, "Fg_getParameterWithType");
    GetParameterInfoXML xml = FIND(applet, GetParameterInfoXML, "Fg_getParameterInfoXML");
    SaveConfig save = FIND(applet, SaveConfig, "Fg_saveConfig");
    FreeGrabber freeGrabber = FIND(applet, FreeGrabber, "Fg_FreeGrabber");
    BoardCreate boardCreate = FIND(boardLibrary, BoardCreate, "simBoardCreate");
    BoardDestroy boardDestroy = FIND(boardLibrary, BoardDestroy, "simBoardDestroy");
    if (!stdEntry || !info || !count || !nameAt || !idAt || !idOf || !set || !get || !xml || !save || !freeGrabber ||
        !boardCreate || !boardDestroy) {
      fprintf(stderr, "a function is missing\n");
      return 1;
    }

    /* One instance per board; flags 0 writes the default configuration. */
    board = boardCreate();
    instance = stdEntry(board, &error, 0);
    if (!instance) {
      fprintf(stderr, "Std_entry failed with %d\n", error);
      return 1;
    }

    /* The parameters, by index: name and identifier. */
    n = count(&instance);
    printf("%d parameters\n", n);
    for (i = 0; i < n; ++i) printf("  %3d %-48s %d\n", i, nameAt(&instance, i), idAt(&instance, i));

    /* A region on camera port 0, set and read back. Identifiers by name; negative
     * results are error codes (-6000: out of range). */
    for (i = 0; i < 4; ++i) {
      uint32_t value = 0;
      int id = idOf(&instance, region[i]);
      int result = set(&instance, id, &regionValues[i], 0, TYPE_INT32);
      if (result == 0) result = get(&instance, id, &value, 0, TYPE_INT32);
      printf("%s: set %u, read %u, result %d\n", region[i], (unsigned)regionValues[i], (unsigned)value, result);
      if (result != 0 || value != regionValues[i]) ++failures;
    }

    /* The software trigger mode, its value found by its constant's name. */
    triggerMode = info(INFO_CONSTANT, 0, 0, (void*)"ATM_SOFTWARE", NULL);
    {
      int32_t mode = triggerMode, readBack = 0;
      int id = idOf(&instance, "FG_AREATRIGGERMODE");
      int result = set(&instance, id, &mode, 0, TYPE_INT32);
      if (result == 0) result = get(&instance, id, &readBack, 0, TYPE_INT32);
      printf("FG_AREATRIGGERMODE: set ATM_SOFTWARE (%d), read %d, result %d\n", mode, readBack, result);
      if (result != 0 || readBack != mode) ++failures;
    }

    /* The register description of port 0: a null buffer asks for the length. */
    if (xml(&instance, 0, NULL, &xmlLength) == 0) printf("parameter description XML: %lu bytes\n", (unsigned long)xmlLength);
    else ++failures;

    /* The configuration, into a file of the working folder. */
    error = save(&instance, "minimal_host.mcf");
    printf("Fg_saveConfig(minimal_host.mcf): %d\n", error);
    if (error != 0) ++failures;

    /* Frees the instance and nulls the pointer. */
    printf("Fg_FreeGrabber: %d\n", freeGrabber(&instance));
    boardDestroy(board);
  }
  unloadLibrary(applet);
  unloadLibrary(boardLibrary);
  unloadLibrary(host);
  printf("%s\n", failures == 0 ? "done" : "failed");
  return failures == 0 ? 0 : 1;
}
