// Kaffee kochen
// Aus dem Struktogramm „Kaffee kochen“ erzeugt (nur Gerüst).

using System;
using System.Globalization;
using System.IO;
using System.Text;

public class Geruest {
    static void SetUp() {
        var output = new StreamWriter(Console.OpenStandardOutput(), new UTF8Encoding(false));
        output.AutoFlush = true;
        Console.SetOut(output);
    }

    // Für Variablen, die gesetzt, aber nie gelesen werden.
    static void Keep<T>(T value) {
    }

    // Steht für eine Bedingung, die das Struktogramm in Worten nennt.
    static bool bedingung() {
        return false;
    }

    public static void Main() {
        SetUp();
        long Milch = 0;
        Keep(Milch);
        // Wasser einfüllen
        // Ausgabe "an"
        Console.WriteLine("an");
        // solange das Wasser kocht
        while (bedingung()) {
            // warten
        }
        // Milch?
        if (bedingung()) {
            // Milch dazu
        }
    }
}
