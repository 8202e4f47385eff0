# Kaffee kochen
# Aus dem Struktogramm „Kaffee kochen“ erzeugt (nur Gerüst).

import sys


def bedingung():
    """Steht für eine Bedingung, die das Struktogramm in Worten nennt."""
    return False


def main():
    sys.stdout.reconfigure(encoding="utf-8")
    # Wasser einfüllen
    pass
    # Ausgabe "an"
    print("an")
    # solange das Wasser kocht
    while bedingung():
        # warten
        pass
    # Milch?
    if bedingung():
        # Milch dazu
        pass


main()
