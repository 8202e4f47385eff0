// Kaffee kochen
// Aus dem Struktogramm „Kaffee kochen“ erzeugt (nur Gerüst).

program Geruest;

{$mode objfpc}{$H+}
// Konstanten mit Komma in double, wie das Struktogramm sie liest.
{$MINFPCONSTPREC 64}

uses
    SysUtils;

procedure SetUp;
begin
    FormatSettings.DecimalSeparator := '.';
end;

// Steht für eine Bedingung, die das Struktogramm in Worten nennt.
function bedingung: Boolean;
begin
    Result := False;
end;

var
    Milch: Int64 = 0;

begin
    SetUp;
    // Wasser einfüllen
    // Ausgabe "an"
    WriteLn('an');
    // solange das Wasser kocht
    while bedingung() do
    begin
        // warten
    end;
    // Milch?
    if bedingung() then
    begin
        // Milch dazu
    end;
end.
