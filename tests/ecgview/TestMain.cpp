// The control lives in a single-threaded apartment with OLE initialised, as in the host program.
#include <gtest/gtest.h>
#include <ole2.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (FAILED(OleInitialize(nullptr)))
        return 2;
    int rc = RUN_ALL_TESTS();
    CoFreeUnusedLibraries();
    OleUninitialize();
    return rc;
}
