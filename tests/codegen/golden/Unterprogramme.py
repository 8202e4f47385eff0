# Hauptprogramm
# Aus dem Struktogramm „Hauptprogramm“ erzeugt.

import sys


# Unterprogramm „quadrat(x)“
def quadrat(x):
    return x * x

# Unterprogramm „zeige(name, n)“
def zeige(name, n):
    print(name, ": ", n, sep="")
    if n > 3:
        return
    print("klein")


def main():
    sys.stdout.reconfigure(encoding="utf-8")
    sys.setrecursionlimit(20000)
    print(quadrat(7))
    zeige("Wert", 5)
    q = quadrat(quadrat(2))
    print(q)


main()
