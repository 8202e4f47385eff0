# ReihungAusgeben
# Aus dem Struktogramm „ReihungAusgeben“ erzeugt.

import sys


def bool_text(b):
    return "wahr" if b else "falsch"


def array_text(a):
    """Ein Feld wie {1, 2, 3}, Texte in Anführungszeichen."""
    def item(v):
        if isinstance(v, bool):
            return bool_text(v)
        if isinstance(v, str):
            return '"' + v + '"'
        if isinstance(v, list):
            return array_text(v)
        return repr(v)
    return "{" + ", ".join(item(v) for v in a) + "}"


# Unterprogramm „zeige(f)“
def zeige(f):
    print("f = " + array_text(f))


def main():
    sys.stdout.reconfigure(encoding="utf-8")
    sys.setrecursionlimit(20000)
    a = [1, 2]
    t = ["x", "ä €"]
    r = [2.5, 4.0]
    print(array_text(a), " ", array_text(t), " ", array_text(r), sep="")
    w = [True, False]
    a[0] = -3
    print(array_text(w), array_text(a), sep="")
    leer = []
    print(array_text(leer), " ", len(leer), sep="")
    zeige(r)
    zeige([0.5])


main()
