// A shared library that loads but exports no state-registration check.
extern "C" __attribute__((visibility("default"))) int OutraFuncao()
{
    return 0;
}
