// Fallauswahl
// Aus dem Struktogramm „Fallauswahl“ erzeugt.

using System;
using System.Globalization;
using System.IO;
using System.Text;

public class Fallauswahl {
    static void SetUp() {
        var output = new StreamWriter(Console.OpenStandardOutput(), new UTF8Encoding(false));
        output.AutoFlush = true;
        Console.SetOut(output);
    }

    public static void Main() {
        SetUp();
        long tag = 0;
        string t = "";
        long z = 0;
        for (tag = 1; tag <= 6; tag++) {
            switch (tag) {
                case 1: {
                    Console.WriteLine("Montag");
                    break;
                }
                case 3:
                case 4: {
                    Console.WriteLine("Mitte");
                    break;
                }
                case 5: {
                    break;
                }
                default: {
                    Console.WriteLine("anders " + tag.ToString(CultureInfo.InvariantCulture));
                    break;
                }
            }
        }
        t = "b";
        switch (t) {
            case "a": {
                Console.WriteLine("A");
                break;
            }
            case "b":
            case "c": {
                Console.WriteLine("B oder C");
                break;
            }
        }
        z = 7;
        switch (z) {
            case 1: {
                Console.WriteLine("nie");
                break;
            }
        }
    }
}
