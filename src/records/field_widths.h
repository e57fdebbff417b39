#pragma once
// The widths, in characters, of the text fields that several tables hold,
// so that one field is equally wide wherever it is kept: a customer's
// particulars and a frame's catalogue data copied into a booking always fit
// there. Each is the widest the field had in any table, wide enough for
// real names and addresses. The schema (resources/schema/*.sql) declares
// the same widths; a test compares every head with the tables the schema
// makes.
namespace field_width {

// A person's particulars and an address (customer, booking, manufacturer,
// member business).
inline constexpr int name = 255;  // surname, first name, contact person
inline constexpr int ort = 255;
inline constexpr int plz = 20;
inline constexpr int str = 255;
inline constexpr int hausnr = 40;
inline constexpr int tel = 80;  // telephone and fax
inline constexpr int email = 255;
inline constexpr int url = 255;
inline constexpr int kundennr = 80;
inline constexpr int anrede = 40;
inline constexpr int briefanrede = 100;

// A frame's catalogue data (model, product, image archive, manufacturer,
// collection, booking).
inline constexpr int produktnr_extern = 255;
inline constexpr int farbkode = 80;
inline constexpr int kurzname = 255;  // short name of a manufacturer or collection
inline constexpr int verfuegbarkeit = 40;
inline constexpr int bild_format = 4;  // "JPG", "PNG", "BMP"

}  // namespace field_width
