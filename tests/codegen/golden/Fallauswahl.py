# Fallauswahl
# Aus dem Struktogramm „Fallauswahl“ erzeugt.

import sys


def main():
    sys.stdout.reconfigure(encoding="utf-8")
    for tag in range(1, 6 + 1):
        match tag:
            case 1:
                print("Montag")
            case 3 | 4:
                print("Mitte")
            case 5:
                pass
            case _:
                print("anders ", tag, sep="")
    t = "b"
    match t:
        case "a":
            print("A")
        case "b" | "c":
            print("B oder C")
    z = 7
    match z:
        case 1:
            print("nie")


main()
