/*
 * Supplies the licence agreement as one markup string built from adjacent literals.
 * BuildAgreementPage copies it into agreement_text, measures it with the renderer and parses it
 * into the scrolling agreement label. The text is fixed at compile time and nothing here reads a
 * file or resource, so changing the wording means editing the literal below.
 */
#include "installer/app/wizard/agreement_document.h"

namespace installer {

// Returns a fresh std::string on each call. BuildAgreementPage measures the text only when it is
// non-empty, and this body always returns a non-empty literal.
std::string AgreementDocument() {
    // The compiler joins the adjacent literals with nothing between them, so each piece has to
    // carry its own spacing: a piece that breaks mid-sentence ends with a space. Each block ends
    // in \r\n. Quotes inside attribute values are escaped, because an unescaped quote would end
    // the literal early.
    return "<html>\r\n<body>\r\n"
           "<p><font face=\"Arial\" size=\"4\" color=\"#000000\"><b>TARNWELL SOFTWARE LICENSE AGREEMENT</b>"
           "</font></p>\r\n"
           "<p>Please read this agreement carefully before installing the software. By installing, copying or "
           "otherwise using the software you agree to be bound by its terms. If you do not agree, do not install "
           "or use the software.</p>\r\n"
           "<p><b><u>1. Grant of license.</u></b> Tarnwell Software grants you a non-exclusive, non-transferable "
           "license to install and use one copy of the software on the computers you own or control, for the "
           "number of seats you have purchased.</p>\r\n"
           "<p><b><u>2. Restrictions.</u></b> You may not:</p>\r\n"
           "<ul>\r\n"
           "<li>rent, lease, lend or sublicense the software;</li>\r\n"
           "<li>modify, translate, reverse engineer, decompile or disassemble the software, except as the law "
           "expressly permits;</li>\r\n"
           "<li>remove any proprietary notice from the software or its documentation.</li>\r\n"
           "</ul>\r\n"
           "<p><b><u>3. Presets and textures.</u></b> The presets and textures installed with the software may be "
           "used in your own productions, commercial or not. They may not be redistributed as a collection or "
           "sold on their own.</p>\r\n"
           "<p><b><u>4. Updates.</u></b> Updates that Tarnwell Software makes available replace the earlier "
           "version and are covered by this agreement unless they come with an agreement of their own.</p>\r\n"
           "<p><b><u>5. Ownership.</u></b> The software is licensed, not sold. Tarnwell Software keeps all "
           "rights, title and interest in the software, including every copy.</p>\r\n"
           "<p><b><u>6. Limited warranty.</u></b> The software is provided \"as is\". To the fullest extent the "
           "law allows, Tarnwell Software disclaims every warranty, express or implied, including the implied "
           "warranties of merchantability and fitness for a particular purpose.</p>\r\n"
           "<p><b><u>7. Limitation of liability.</u></b> In no event shall Tarnwell Software be liable for any "
           "indirect, incidental, special or consequential damages, or for lost profits or data, arising out of "
           "the use of or the inability to use the software.</p>\r\n"
           "<p><b><u>8. Termination.</u></b> This license ends automatically if you fail to comply with its "
           "terms. On termination you must destroy every copy of the software.</p>\r\n"
           "<p><b><u>9. General.</u></b> This agreement is the entire agreement between you and Tarnwell "
           "Software about the software. If any part of it is held unenforceable, the rest stays in force.</p>\r\n"
           "<p><font color=\"#555555\">Questions about this agreement may be sent to Tarnwell Software's "
           "support.</font></p>\r\n"
           "</body>\r\n</html>\r\n";
}

}  // namespace installer
