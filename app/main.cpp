#include <cstdio>

int main()
{
    std::puts("Ferrano calculation v1.1: the calculation core is built; the main window comes next.");
    return 0;
}
