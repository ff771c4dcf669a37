{{%AUTOESCAPE context="HTML"}}
<p>Här väljer du ett nytt lösenord till ditt medlemskap. Det gäller både här på sidorna och när du registrerar poäng från spelet.</p>
<form method="post" action="{{NEW_PASSWORD_PATH}}">
<input type="hidden" name="formtoken" value="{{FORM_TOKEN}}">
<label for="newpassword">Nytt lösenord</label>
<p class="tips" id="regel">{{PASSWORD_RULE}}</p>
<input type="password" name="newpassword" id="newpassword" value="" maxlength="64" autocomplete="new-password" required aria-describedby="{{#PASSWORD_WRONG}}fel {{/PASSWORD_WRONG}}regel"{{#PASSWORD_WRONG}} aria-invalid="true"{{/PASSWORD_WRONG}}>
<label for="newpassword2">Lösenordet en gång till</label>
<input type="password" name="newpassword2" id="newpassword2" value="" maxlength="64" autocomplete="new-password" required{{#PASSWORD2_WRONG}} aria-invalid="true" aria-describedby="fel"{{/PASSWORD2_WRONG}}>
<button type="submit" id="skicka">Spara lösenordet</button>
</form>
